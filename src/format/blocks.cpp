#include "format/blocks.h"

#include <optional>

#include "interp/tokens.h"

namespace vortan {

namespace {

bool IsDeclarationKeyword(int16_t code) { return code == kTokGlobal || code == kTokLocal; }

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
  if (const auto kind = BlockOpenedBy(code)) return Open(*kind, line);
  if (IsDeclarationKeyword(code)) {
    return inParentheses ? BlockStep::kNothing : Open(BlockKind::kDeclaration, line, !lastOnLine);
  }
  if (code == kTokCase) {
    return InnermostIs(BlockKind::kSwitch) ? Open(BlockKind::kCase, line) : BlockStep::kMismatch;
  }
  if (code == kTokElse) {
    if (InnermostIs(BlockKind::kIf)) return BlockStep::kMiddle;
    // In a SWITCH, ELSE begins the branch taken when no CASE matched.
    return InnermostIs(BlockKind::kSwitch) ? Open(BlockKind::kCase, line) : BlockStep::kMismatch;
  }
  if (const auto kind = BlockClosedBy(code)) {
    // A lone ENDCASE ends the branches of a SWITCH that has no ELSE.
    if (*kind == BlockKind::kCase && InnermostIs(BlockKind::kSwitch)) return BlockStep::kNothing;
    return Close(*kind);
  }
  return BlockStep::kNothing;
}

std::string DescribeBlock(const Block& block) {
  return std::string("the ") + OpeningWords(block.kind) + " of line " + std::to_string(block.line);
}

}  // namespace vortan
