// The blocks a script's keywords open and close: one table for every reader of a script's
// block structure (the checker, the formatter). Routines and declaration blocks are opened
// by their own rules, which each reader applies; the block statements are opened and closed
// by the keywords below.
#pragma once

#include <cstdint>
#include <optional>

namespace vortan {

enum class BlockKind { kIf, kWhile, kFor, kRepeat, kSwitch, kCase, kRoutine, kDeclaration };

// IF, WHILE, FOR, REPEAT and SWITCH; CASE opens a branch only inside a SWITCH, so it is not
// here.
std::optional<BlockKind> BlockOpenedBy(int16_t code);
// ENDIF, WEND or ENDWHILE, ENDFOR, UNTIL, ENDSWITCH, ENDCASE and ENDVAR.
std::optional<BlockKind> BlockClosedBy(int16_t code);

// "IF", "CASE", "routine", "declaration block": the block as messages name it.
const char* OpeningWords(BlockKind kind);
// "ENDIF", "WEND or ENDWHILE", "ENDVAR".
const char* ClosingWords(BlockKind kind);

}  // namespace vortan
