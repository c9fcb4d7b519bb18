// What the compiled path may spend on reading loop bodies and on checking their words each time
// a loop is entered. Time: at most a constant amount for every statement the run has made, so
// a loop that pays off (many rounds for one entry) earns its reading back at once, while loops
// nested thousands deep, each entered for a round or none, never cost more than a constant
// times what the walker spends on them. Memory: all the bodies read hold at most a constant
// times the script's lines, although an outer loop's body holds its inner loops again.
#pragma once

#include <cstdint>

namespace vortan {

class ReadingBudget {
 public:
  // `statements`: the run's statement count, which wraps around; `scriptLines`: the length of
  // the script loaded; `unlimited`: everything is afforded (the eager mode, which exists to
  // build everything it can).
  ReadingBudget(const uint32_t& statements, const int& scriptLines, bool unlimited)
      : statements_(statements), scriptLines_(scriptLines), unlimited_(unlimited) {}

  // Reading a body of so many lines.
  bool AffordReading(uint64_t lines) {
    if (unlimited_) return true;
    const uint64_t most = kLinesPerScriptLine * static_cast<uint64_t>(scriptLines_ > 0 ? scriptLines_ : 0) + kSpareLines;
    if (linesRead_ + lines > most || !Spend(lines)) return false;
    linesRead_ += lines;
    return true;
  }
  // Checking so many words on entering a body.
  bool AffordCheck(uint64_t words) { return unlimited_ || Spend(words); }

 private:
  static constexpr uint64_t kPerStatement = 4;
  static constexpr uint64_t kAtStart = 1u << 16;
  static constexpr uint64_t kLinesPerScriptLine = 2;
  static constexpr uint64_t kSpareLines = 1u << 14;

  bool Spend(uint64_t cost) {
    const uint32_t now = statements_;
    balance_ += kPerStatement * static_cast<uint32_t>(now - seen_);
    seen_ = now;
    if (cost > balance_) return false;
    balance_ -= cost;
    return true;
  }

  const uint32_t& statements_;
  const int& scriptLines_;
  bool unlimited_;
  uint32_t seen_ = 0;
  uint64_t balance_ = kAtStart;
  uint64_t linesRead_ = 0;
};

}  // namespace vortan
