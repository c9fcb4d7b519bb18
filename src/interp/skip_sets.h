// What passing over a block looks for: the keyword that ends it, outside nested pairs of the
// keywords that open and close blocks of its own kind. Only those pairs nest: an IF skip
// counts IF and ENDIF and nothing else.
#pragma once

#include "interp/interpreter.h"

namespace vortan {

inline constexpr SkipSets kSkipToEndif{{kTokEndif}, {kTokIf}, {kTokEndif}, SkipKind::kToEndif};
inline constexpr SkipSets kSkipToElseOrEndif{{kTokElse, kTokEndif}, {kTokIf}, {kTokEndif}, SkipKind::kToElseOrEndif};
inline constexpr SkipSets kSkipWhile{{kTokWend}, {kTokWhile}, {kTokWend}, SkipKind::kWhileBody};
inline constexpr SkipSets kSkipFor{{kTokEndfor}, {kTokFor}, {kTokEndfor}, SkipKind::kForBody};
inline constexpr SkipSets kSkipCase{{kTokEndcase}, {kTokCase}, {kTokEndcase}, SkipKind::kCase};
inline constexpr SkipSets kSkipSwitch{{kTokEndswitch}, {kTokSwitch}, {kTokEndswitch}, SkipKind::kSwitch};

}  // namespace vortan
