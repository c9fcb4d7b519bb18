// What the tokenizer found at each reading position it has read from: the token's code, its
// text and where it ends. Lines never change while a script runs, so a position is scanned
// once; words are still classified each time they are read, with the table look-ups
// remembered only for as long as the tables they came from are unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interp/accelerator.h"
#include "tables/records.h"

namespace vortan {
struct NumericShape;
}

namespace vortan {

struct Lexeme;

// A reading position with the token just read there, as a remembered jump leaves it.
struct ReadingPoint {
  int line = 0;
  int pos = 0;
  int16_t token = 0;
  std::string_view text;
  Lexeme* last = nullptr;
};

// What a skip passes over, by the block it is looking for the end of.
enum class SkipKind : uint8_t { kToEndif, kToElseOrEndif, kWhileBody, kForBody, kCase, kSwitch, kCount };

// Where skips that start at one position end, one per kind of skip (the text never changes).
struct SkipEnds {
  static constexpr size_t kKinds = static_cast<size_t>(SkipKind::kCount);
  std::array<ReadingPoint, kKinds> ends;
  std::array<bool, kKinds> known{};
};

// Where the branches of a numeric SWITCH led for the selector values met so far. A value is
// remembered only when every CASE value tried before its branch was made of numbers alone, so
// that trying them again could give nothing new.
struct SwitchBranches {
  struct Branch {
    double selector;
    ReadingPoint point;  // after the ":" or ELSE of the branch, or where the branches ended
    bool runs;           // a branch runs from there; false when none matched
  };
  static constexpr size_t kMaxRemembered = 64;
  const Branch* Find(double selector) const {
    for (const Branch& b : branches)
      if (b.selector == selector) return &b;
    return nullptr;
  }
  void Remember(double selector, const ReadingPoint& point, bool runs) {
    if (branches.size() < kMaxRemembered && !Find(selector)) branches.push_back(Branch{selector, point, runs});
  }
  std::vector<Branch> branches;
};

constexpr uint8_t kStatementLeftToWalker = 255;

struct Lexeme {
  int16_t code = 0;        // token code; kTokUnknown for a word that is not a keyword, which is
                           // classified when read
  bool setsText = false;   // strings, numbers and words replace TokenText
  int startPos = 0;        // where the token starts on line endLine, for reports
  int endLine = 0;
  int endPos = 0;
  Lexeme* following = nullptr;  // the token that starts where this one ends, once looked up
  std::string text;

  // Words.
  Name key;                // the name as the tables compare it
  int16_t keyword = -1;    // its keyword code, if it is one
  uint64_t routineGeneration = ~uint64_t{0};
  bool isRoutine = false;
  RoutineRecord routine{};
  uint64_t variableGeneration = ~uint64_t{0};
  int16_t variableLevel = 0;
  int16_t variableToken = 0;
  VariableRecord variable{};

  // Number literals, converted on first use.
  bool numberConverted = false;
  bool numberValid = false;
  double number = 0;

  // A numeric expression that starts here, once its shape has been read (none if it can't be
  // evaluated by its shape).
  bool shapeRead = false;
  std::unique_ptr<struct NumericShape> shape;
  // The same for a condition that starts here and is a single comparison of numbers.
  bool conditionRead = false;
  std::unique_ptr<struct NumericShape> condition;

  // Skips and SWITCH branches that start here.
  std::unique_ptr<SkipEnds> skips;
  // For a keyword that opens a block (IF, FOR, ...): the keyword that closes it, once a skip
  // has passed over the whole block; later skips pass over it in one step.
  Lexeme* blockEnd = nullptr;
  std::unique_ptr<SwitchBranches> branches;

  // The statement that starts here as the accelerator compiled it, and how often it started
  // (kStatementLeftToWalker once the accelerator has given it up).
  std::unique_ptr<CompiledCode> compiled;
  uint8_t statementStarts = 0;
};

class LexemeCache {
 public:
  void Reset(int lineCount) {
    lines_.clear();
    lines_.resize(static_cast<size_t>(lineCount) + 2);
    lexemes_.clear();
  }
  Lexeme* Find(int line, int pos) {
    if (!InRange(line, pos)) return nullptr;
    const auto& slots = lines_[static_cast<size_t>(line)];
    if (!slots) return nullptr;
    return (*slots)[static_cast<size_t>(pos)];
  }
  // The line's tokens are no longer found (the lexemes live on: something may point at them).
  void ForgetLine(int line) {
    if (InRange(line, 0)) lines_[static_cast<size_t>(line)].reset();
  }
  Lexeme* Add(int line, int pos, std::unique_ptr<Lexeme> lexeme) {
    Lexeme* stored = lexeme.get();
    lexemes_.push_back(std::move(lexeme));
    if (InRange(line, pos)) {
      auto& slots = lines_[static_cast<size_t>(line)];
      if (!slots) slots = std::make_unique<Slots>();
      (*slots)[static_cast<size_t>(pos)] = stored;
    }
    return stored;
  }

 private:
  static constexpr int kPositions = 258;  // positions 0 to 257 of a line of up to 255 characters
  using Slots = std::array<Lexeme*, kPositions>;
  bool InRange(int line, int pos) const {
    return line >= 0 && static_cast<size_t>(line) < lines_.size() && pos >= 0 && pos < kPositions;
  }
  std::vector<std::unique_ptr<Slots>> lines_;
  std::vector<std::unique_ptr<Lexeme>> lexemes_;
};

}  // namespace vortan
