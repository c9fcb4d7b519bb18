#include "format/layout.h"

#include <algorithm>
#include <string_view>

#include "format/blocks.h"
#include "interp/read_word.h"
#include "interp/tokens.h"

namespace vortan {

namespace {

bool IsRoutineStart(std::string_view w) { return w == "PROCEDURE" || w == "FUNCTION" || w == "ROUTINE"; }
bool IsRoutineEnd(std::string_view w) { return w == "ENDPROC" || w == "ENDFUNC" || w == "ENDROUTINE"; }

// Loading looks at the first word of every line, remarks or not: these begin or end
// routines, or declarations that run after loading.
bool IsLoadingWord(std::string_view w) {
  return IsRoutineStart(w) || IsRoutineEnd(w) || w == "EXTERNAL" || w == "GLOBAL" || w == "VAR";
}

// The first word as loading reads it: up to a blank, upper-cased.
std::string LoadingWord(const ScriptLine& line) {
  int pos = 1;
  return ReadWord(ReadablePart(line), pos, true, kBlanks);
}

// A line that ends with one of these leaves its statement unfinished.
bool AsksForMore(int16_t code) {
  switch (code) {
    case kTokComma: case kTokLParen: case kTokLBracket: case kTokAssign: case kTokPlus:
    case kTokMinus: case kTokStar: case kTokSlash: case kTokPercent: case kTokPower:
    case kTokEqual: case kTokLess: case kTokGreater: case kTokNotEqual: case kTokLessEq:
    case kTokGreaterEq: case kTokAnd: case kTokOr: case kTokXor: case kTokNot: case kTokTo:
    case kTokDownto: case kTokStep:
      return true;
    default:
      return false;
  }
}

// A line that begins with one of these (no statement can) carries on the line before it.
bool ContinuesBefore(int16_t code) {
  switch (code) {
    case kTokComma: case kTokRParen: case kTokRBracket: case kTokAssign: case kTokColon:
    case kTokPlus: case kTokMinus: case kTokStar: case kTokSlash: case kTokPercent: case kTokPower:
    case kTokEqual: case kTokLess: case kTokGreater: case kTokNotEqual: case kTokLessEq:
    case kTokGreaterEq: case kTokAnd: case kTokOr: case kTokXor: case kTokTo: case kTokDownto:
    case kTokStep: case kTokThen: case kTokOf:
      return true;
    default:
      return false;
  }
}

bool BeginsMidStatement(const LineReading& reading) {
  return !reading.tokens.empty() && ContinuesBefore(reading.tokens.front().code);
}

// Leading blanks that belong to a remark, and lines the program cannot read whole or at all.
bool KeepsIndent(const ScriptLine& line, const LineReading& reading) {
  return reading.startsInRemark || reading.opensLongRemark || reading.unreadable || !IsReadWhole(line);
}

class LayoutReader {
 public:
  explicit LayoutReader(Layout& layout) : layout_(layout) {}

  // False once the blocks cannot be followed.
  bool Read(int number, const ScriptLine& line, const LineReading& reading) {
    const std::string word = LoadingWord(line);
    if (reading.startsInRemark && IsLoadingWord(word)) {
      return Fail(number, word + " begins a line inside a remark, where loading still sees it");
    }
    const bool routineStart = !reading.startsInRemark && IsRoutineStart(word);
    const bool routineEnd = !reading.startsInRemark && IsRoutineEnd(word);
    LineLayout lineLayout;
    lineLayout.keepIndent = KeepsIndent(line, reading);
    lineLayout.continuation = !routineStart && !routineEnd && (CarriesOn() || BeginsMidStatement(reading));
    if (routineStart && !StartRoutine(number)) return false;
    if (routineEnd && !EndRoutine(number)) return false;
    lineLayout.level = blocks_.Depth() - (routineStart ? 1 : 0);
    if (!TakeTokens(number, reading, routineStart, routineEnd, lineLayout)) return false;
    layout_.lines.push_back(lineLayout);
    return true;
  }

  bool Finish(int lastLine) {
    if (blocks_.Empty()) return true;
    return Fail(lastLine, DescribeBlock(*blocks_.Innermost()) + " is not closed at the end of the file");
  }

 private:
  bool Fail(int line, std::string problem) {
    layout_.problemLine = line;
    layout_.problem = std::move(problem);
    return false;
  }

  bool CarriesOn() const {
    const Block* innermost = blocks_.Innermost();
    const bool inEntries = innermost != nullptr && innermost->kind == BlockKind::kDeclaration &&
                           innermost->entriesOnOpeningLine;
    return parentheses_ > 0 || unfinished_ || inEntries;
  }

  bool StartRoutine(int number) {
    if (!blocks_.Empty()) return Fail(number, "a routine begins inside " + DescribeBlock(*blocks_.Innermost()));
    blocks_.OpenRoutine(number);
    parentheses_ = 0;
    unfinished_ = false;
    return true;
  }

  // The line's own level is that of its first token; closing keywords at its start (and
  // ELSE) stand at the level of the block they close. The first token of a routine's first
  // or last line has been taken already.
  bool TakeTokens(int number, const LineReading& reading, bool routineStart, bool routineEnd,
                  LineLayout& lineLayout) {
    bool leading = !routineStart;
    const std::size_t count = reading.tokens.size();
    for (std::size_t i = (routineStart || routineEnd) ? 1 : 0; i < count; ++i) {
      const int16_t code = reading.tokens[i].code;
      const BlockStep step = blocks_.Take(code, number, parentheses_ > 0, i + 1 == count);
      if (step == BlockStep::kMismatch) return Mismatch(number, reading.tokens[i]);
      CountParentheses(code);
      leading = leading && (step == BlockStep::kClosed || step == BlockStep::kMiddle);
      if (leading) {
        const int level = blocks_.Depth() - (step == BlockStep::kMiddle ? 1 : 0);
        lineLayout.level = std::min(lineLayout.level, level);
        lineLayout.continuation = false;
      }
    }
    if (count > 0) unfinished_ = AsksForMore(reading.tokens.back().code);
    return true;
  }

  bool EndRoutine(int number) {
    parentheses_ = 0;
    unfinished_ = false;
    if (blocks_.CloseRoutine()) return true;
    const Block* innermost = blocks_.Innermost();
    return Fail(number, innermost == nullptr ? std::string("the routine's end comes outside any routine")
                                             : "the routine ends while " + DescribeBlock(*innermost) + " is open");
  }

  bool Mismatch(int number, const LineToken& token) {
    const Block* innermost = blocks_.Innermost();
    return Fail(number, token.text + (innermost == nullptr ? " stands outside any block"
                                                           : " does not fit " + DescribeBlock(*innermost)));
  }

  void CountParentheses(int16_t code) {
    if (code == kTokLParen || code == kTokLBracket) ++parentheses_;
    if ((code == kTokRParen || code == kTokRBracket) && parentheses_ > 0) --parentheses_;
  }

  Layout& layout_;
  BlockStack blocks_;
  int parentheses_ = 0;      // open "(" and "[" of the statement being read
  bool unfinished_ = false;  // the last line read ended in the middle of an expression
};

}  // namespace

Layout LayOut(const std::vector<ScriptLine>& lines, const std::vector<LineReading>& readings) {
  Layout layout;
  LayoutReader reader(layout);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!reader.Read(static_cast<int>(i) + 1, lines[i], readings[i])) return layout;
  }
  reader.Finish(static_cast<int>(lines.size()));
  return layout;
}

}  // namespace vortan
