/*
 * Maps the codes of block-statement keywords to the kind of block they open or close, and names
 * each kind for messages by its opening and closing words.
 */
#include "interp/block_keywords.h"

#include "interp/tokens.h"

namespace vortan {

std::optional<BlockKind> BlockOpenedBy(int16_t code) {
  switch (code) {
    case kTokIf: return BlockKind::kIf;
    case kTokWhile: return BlockKind::kWhile;
    case kTokFor: return BlockKind::kFor;
    case kTokRepeat: return BlockKind::kRepeat;
    case kTokSwitch: return BlockKind::kSwitch;
    // Any other code opens nothing here, including CASE, ELSE, VAR and the routine keywords.
    default: return std::nullopt;
  }
}

std::optional<BlockKind> BlockClosedBy(int16_t code) {
  switch (code) {
    case kTokEndif: return BlockKind::kIf;
    case kTokWend: return BlockKind::kWhile;
    case kTokEndfor: return BlockKind::kFor;
    case kTokUntil: return BlockKind::kRepeat;
    case kTokEndswitch: return BlockKind::kSwitch;
    // ENDCASE and ENDVAR close kinds that BlockOpenedBy never opens; their readers open those
    // blocks by their own rules.
    case kTokEndcase: return BlockKind::kCase;
    case kTokEndvar: return BlockKind::kDeclaration;
    default: return std::nullopt;
  }
}

const char* OpeningWords(BlockKind kind) {
  switch (kind) {
    case BlockKind::kIf: return "IF";
    case BlockKind::kWhile: return "WHILE";
    case BlockKind::kFor: return "FOR";
    case BlockKind::kRepeat: return "REPEAT";
    case BlockKind::kSwitch: return "SWITCH";
    case BlockKind::kCase: return "CASE";
    case BlockKind::kRoutine: return "routine";
    case BlockKind::kDeclaration: return "declaration block";
  }
  // Reached only for a value outside the enumerators, since every kind returns above; the same
  // holds for "its end" below.
  return "block";
}

const char* ClosingWords(BlockKind kind) {
  switch (kind) {
    case BlockKind::kIf: return "ENDIF";
    case BlockKind::kWhile: return "WEND or ENDWHILE";
    case BlockKind::kFor: return "ENDFOR";
    case BlockKind::kRepeat: return "UNTIL";
    case BlockKind::kSwitch: return "ENDSWITCH";
    case BlockKind::kCase: return "ENDCASE";
    case BlockKind::kRoutine: return "the routine's end";
    case BlockKind::kDeclaration: return "ENDVAR";
  }
  return "its end";
}

}  // namespace vortan
