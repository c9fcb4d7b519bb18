// What the tokenizer found at each reading position it has read from: the token's code, its
// text and where it ends. Lines never change while a script runs, so a position is scanned
// once; words are still classified each time they are read, with the table look-ups
// remembered only for as long as the tables they came from are unchanged.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <type_traits>
#include <string>
#include <string_view>
#include <unordered_map>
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

// What is known of one spelling of a word or a literal. Every token spelt the same way shares
// it: what it holds depends on the spelling alone (and, for a word's class, on the tables and
// the call level, which are checked each time it is used).
struct Spelling {
  std::string text;        // words upper-cased, literals without their delimiters

  // Words.
  bool spelt = false;      // key and keyword are set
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
};

// What is learnt about the few tokens where statements, expressions and blocks start.
struct LexemeFacts {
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

  // The statement that starts here as the accelerator compiled it.
  std::unique_ptr<CompiledCode> compiled;
};

// One token of the text. A run keeps one for every token it has read, so it is kept small:
// what its spelling tells is shared, and what only a few tokens need is kept beside it.
struct Lexeme {
  int16_t code = 0;        // token code; kTokUnknown for a word that is not a keyword, which is
                           // classified when read
  bool setsText = false;   // strings, numbers and words replace TokenText
  uint8_t statementStarts = 0;  // how often a statement started here (kStatementLeftToWalker
                                // once the accelerator has given it up)
  uint8_t evaluationsStarted = 0;  // numeric evaluations started here before a shape was read
  uint16_t startPos = 0;   // where the token starts on line endLine, for reports
  uint16_t endPos = 0;
  int16_t endLine = 0;     // a script holds at most 16380 lines
  uint32_t facts = 0;      // its LexemeFacts in the cache, when it has any (0: none)
  Lexeme* following = nullptr;   // the token that starts where this one ends, once looked up
  Spelling* spelling = nullptr;  // strings, numbers and words
};
static_assert(sizeof(Lexeme) <= 32, "a run keeps one for every token it has read");

// The lexemes of the text by the reading position they are read from, and what is known about
// them. Lexemes never move and live until the next Reset, so they may be pointed at.
class LexemeCache {
 public:
  void Reset(int lineCount) {
    lines_.clear();
    lines_.resize(static_cast<size_t>(lineCount) + 2);
    chunks_.clear();
    count_ = 0;
    facts_.clear();
    facts_.emplace_back();  // index 0 stands for none
    words_.clear();
    literals_.clear();
    spellings_.clear();
  }
  Lexeme* Find(int line, int pos) {
    if (static_cast<size_t>(line) >= lines_.size()) return nullptr;
    const LineSlots& slots = lines_[static_cast<size_t>(line)];
    if (static_cast<uint32_t>(pos) >= slots.size) return nullptr;
    const uint32_t index = slots.index[pos];
    return index ? &At(index - 1) : nullptr;
  }
  // The line's tokens are no longer found (the lexemes live on: something may point at them).
  void ForgetLine(int line) {
    if (static_cast<size_t>(line) < lines_.size()) lines_[static_cast<size_t>(line)] = {};
  }
  Lexeme* Add(int line, int pos, const Lexeme& lexeme) {
    if (count_ % kChunk == 0) chunks_.emplace_back(static_cast<Lexeme*>(::operator new(sizeof(Lexeme) * kChunk)));
    Lexeme& stored = *new (&At(count_++)) Lexeme(lexeme);  // a chunk's room is taken as it is needed
    if (static_cast<size_t>(line) < lines_.size() && static_cast<uint32_t>(pos) < kPositions) {
      LineSlots& slots = lines_[static_cast<size_t>(line)];
      if (static_cast<uint32_t>(pos) >= slots.size) slots.Grow(static_cast<uint32_t>(pos) + 1);
      slots.index[pos] = count_;
    }
    return &stored;
  }
  // The one Spelling for a word's text, or for a literal's.
  Spelling& WordSpelling(std::string_view text) { return Spell(words_, text); }
  Spelling& LiteralSpelling(std::string_view text) { return Spell(literals_, text); }

  // What is known of a lexeme beyond its spelling: none yet, or made now.
  LexemeFacts* KnownFacts(const Lexeme& lexeme) const {
    return lexeme.facts ? facts_[lexeme.facts].get() : nullptr;
  }
  // Whether the shape (or the condition) that starts at this lexeme has been read, and what it
  // is: none when the expression there has no shape.
  bool ShapeRead(const Lexeme& start, bool condition, const NumericShape*& shape) const {
    const LexemeFacts* facts = KnownFacts(start);
    if (!facts || !(condition ? facts->conditionRead : facts->shapeRead)) return false;
    shape = condition ? facts->condition.get() : facts->shape.get();
    return true;
  }
  LexemeFacts& FactsOf(Lexeme& lexeme) {
    if (!lexeme.facts) {
      lexeme.facts = static_cast<uint32_t>(facts_.size());
      facts_.push_back(std::make_unique<LexemeFacts>());
    }
    return *facts_[lexeme.facts];
  }

 private:
  static constexpr uint32_t kPositions = 258;  // positions 0 to 257 of a line of up to 255 characters
  static constexpr uint32_t kChunk = 4096;
  using Spellings = std::unordered_map<std::string_view, Spelling*>;

  // Per line, the index + 1 of the lexeme read from each position (0: none yet). A line's
  // slots grow by a few dozen positions at a time, never to twice what it needs.
  struct LineSlots {
    std::unique_ptr<uint32_t[]> index;
    uint32_t size = 0;
    void Grow(uint32_t needed) {
      constexpr uint32_t kStep = 64;
      const uint32_t grown = (needed + kStep - 1) / kStep * kStep;
      auto larger = std::make_unique<uint32_t[]>(grown);  // zeroed
      std::copy_n(index.get(), size, larger.get());
      index = std::move(larger);
      size = grown;
    }
  };

  Lexeme& At(uint32_t index) { return chunks_[index / kChunk].get()[index % kChunk]; }
  Spelling& Spell(Spellings& known, std::string_view text) {
    if (auto found = known.find(text); found != known.end()) return *found->second;
    Spelling& made = spellings_.emplace_back();
    made.text = text;
    known.emplace(made.text, &made);
    return made;
  }

  std::vector<LineSlots> lines_;
  struct ChunkRoom {
    void operator()(Lexeme* room) const { ::operator delete(room); }
  };
  static_assert(std::is_trivially_destructible_v<Lexeme>, "a chunk is given back without destroying its lexemes");
  std::vector<std::unique_ptr<Lexeme, ChunkRoom>> chunks_;
  uint32_t count_ = 0;
  std::vector<std::unique_ptr<LexemeFacts>> facts_{1};
  Spellings words_;
  Spellings literals_;
  std::deque<Spelling> spellings_;
};

}  // namespace vortan
