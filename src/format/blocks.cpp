#include "format/blocks.h"

#include <optional>

#include "interp/tokens.h"

namespace vortan {

namespace {

std::optional<BlockKind> OpenedBy(int16_t code) {
  switch (code) {
    case kTokIf: return BlockKind::kIf;
    case kTokWhile: return BlockKind::kWhile;
    case kTokFor: return BlockKind::kFor;
    case kTokRepeat: return BlockKind::kRepeat;
    case kTokSwitch: return BlockKind::kSwitch;
    default: return std::nullopt;
  }
}

std::optional<BlockKind> ClosedBy(int16_t code) {
  switch (code) {
    case kTokEndif: return BlockKind::kIf;
    case kTokWend: return BlockKind::kWhile;
    case kTokEndfor: return BlockKind::kFor;
    case kTokUntil: return BlockKind::kRepeat;
    case kTokEndswitch: return BlockKind::kSwitch;
    case kTokEndcase: return BlockKind::kBranch;
    case kTokEndvar: return BlockKind::kDeclaration;
    default: return std::nullopt;
  }
}

bool IsDeclarationKeyword(int16_t code) { return code == kTokGlobal || code == kTokLocal; }

// What opens a block of that kind, as messages name it.
const char* OpeningWord(BlockKind kind) {
  switch (kind) {
    case BlockKind::kRoutine: return "routine";
    case BlockKind::kIf: return "IF";
    case BlockKind::kWhile: return "WHILE";
    case BlockKind::kFor: return "FOR";
    case BlockKind::kRepeat: return "REPEAT";
    case BlockKind::kSwitch: return "SWITCH";
    case BlockKind::kBranch: return "CASE";
    case BlockKind::kDeclaration: return "declaration block";
  }
  return "block";
}

}  // namespace

BlockStep BlockStack::Open(BlockKind kind, int line, bool entriesOnOpeningLine) {
  // A declaration block holds names and types only.
  if (InnermostIs(BlockKind::kDeclaration)) return BlockStep::kMismatch;
  open_.push_back({kind, line, entriesOnOpeningLine});
  return BlockStep::kOpened;
}

BlockStep BlockStack::Close(BlockKind kind) {
  if (!InnermostIs(kind)) return BlockStep::kMismatch;
  open_.pop_back();
  return BlockStep::kClosed;
}

bool BlockStack::CloseRoutine() { return Close(BlockKind::kRoutine) == BlockStep::kClosed; }

bool BlockStack::InnermostIs(BlockKind kind) const { return !open_.empty() && open_.back().kind == kind; }

BlockStep BlockStack::Take(int16_t code, int line, bool inParentheses, bool lastOnLine) {
  if (const auto kind = OpenedBy(code)) return Open(*kind, line);
  if (IsDeclarationKeyword(code)) {
    return inParentheses ? BlockStep::kNothing : Open(BlockKind::kDeclaration, line, !lastOnLine);
  }
  if (code == kTokCase) {
    return InnermostIs(BlockKind::kSwitch) ? Open(BlockKind::kBranch, line) : BlockStep::kMismatch;
  }
  if (code == kTokElse) {
    if (InnermostIs(BlockKind::kIf)) return BlockStep::kMiddle;
    // In a SWITCH, ELSE begins the branch taken when no CASE matched.
    return InnermostIs(BlockKind::kSwitch) ? Open(BlockKind::kBranch, line) : BlockStep::kMismatch;
  }
  if (const auto kind = ClosedBy(code)) {
    // A lone ENDCASE ends the branches of a SWITCH that has no ELSE.
    if (*kind == BlockKind::kBranch && InnermostIs(BlockKind::kSwitch)) return BlockStep::kNothing;
    return Close(*kind);
  }
  return BlockStep::kNothing;
}

std::string DescribeBlock(const Block& block) {
  return std::string("the ") + OpeningWord(block.kind) + " of line " + std::to_string(block.line);
}

}  // namespace vortan
