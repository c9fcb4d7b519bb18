// The blocks of a script as its keywords open and close them: routines, IF, WHILE, FOR,
// REPEAT, SWITCH with its branches, and declaration blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interp/block_keywords.h"

namespace vortan {

struct Block {
  BlockKind kind;
  int line;                    // where it was opened
  bool entriesOnOpeningLine;   // a declaration block whose entries begin beside its keyword
};

// What a keyword does to the blocks.
enum class BlockStep {
  kNothing,  // not a block keyword here
  kOpened,
  kClosed,
  kMiddle,   // ELSE of an IF: it closes one part and opens the next
  kMismatch, // a closing or middle keyword that does not fit the innermost open block
};

class BlockStack {
 public:
  // Applies a keyword token; inParentheses tells VAR of a parameter from a declaration.
  BlockStep Take(int16_t code, int line, bool inParentheses, bool lastOnLine);

  void OpenRoutine(int line) { open_.push_back({BlockKind::kRoutine, line, false}); }
  // False when the innermost open block is not a routine.
  bool CloseRoutine();

  int Depth() const { return static_cast<int>(open_.size()); }
  bool Empty() const { return open_.empty(); }
  const Block* Innermost() const { return open_.empty() ? nullptr : &open_.back(); }

 private:
  bool InnermostIs(BlockKind kind) const;
  BlockStep Close(BlockKind kind);
  BlockStep Open(BlockKind kind, int line, bool entriesOnOpeningLine = false);

  std::vector<Block> open_;
};

// "the IF of line 4", for messages.
std::string DescribeBlock(const Block& block);

}  // namespace vortan
