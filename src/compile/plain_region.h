// Plain regions: the statements of a loop body that can run without reading a single token.
// A statement is plain when it is a numeric assignment, an IF on one comparison, a FOR or
// WHILE loop, or a SWITCH over CASE values that are plain numbers, every expression in it has
// a remembered shape, and every block in it ends where the walker's own skips would end it.
// Plain statements call no routine and declare nothing, so the tables cannot change while a
// region runs: its words are checked once, when it is entered, and each variable's storage
// stays where it was for the whole run of the region.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compile/expression_tree.h"
#include "interp/interpreter.h"

namespace vortan {

// Where the walker would stand if a run-time error happened at one step: the statement it
// reports and the line of its reading position.
struct ErrorSite {
  const Lexeme* statement = nullptr;
  int line = 0;
};

// What a region needs while it runs: the interpreter, the step that may fail next, and the
// statement count that paces the polling for stop signals and the window.
class RegionRun {
 public:
  explicit RegionRun(ScriptInterpreter& interp);
  ~RegionRun();
  RegionRun(const RegionRun&) = delete;
  RegionRun& operator=(const RegionRun&) = delete;

  void At(const ErrorSite& site) { site_ = &site; }
  // One statement started, as the walker counts them.
  void Tick() {
    if (++statementCount_ % kIdleInterval == 0) Idle();
  }
  ScriptInterpreter& interp;

 private:
  static constexpr uint32_t kIdleInterval = 1024;
  void Idle();
  const ErrorSite* site_ = nullptr;
  uint32_t& statementCount_;
  RunTimeFaultPlace place_;
};

class PlainStatement {
 public:
  virtual ~PlainStatement() = default;
  virtual void Run(RegionRun& run) const = 0;
};

using PlainBlock = std::vector<std::unique_ptr<PlainStatement>>;

inline void RunBlock(const PlainBlock& block, RegionRun& run) {
  for (const auto& statement : block) statement->Run(run);
}

// A variable word the region reads or writes, with the type it was built for.
struct RegionWords {
  std::vector<GuardedWord> words;
  // Whether every word still names a variable of its type, classifying each as the walker does.
  bool StillHold(ScriptInterpreter& interp) const;
};

// The body of a loop, from its first statement up to its closing keyword.
struct PlainBody {
  PlainBlock block;
  RegionWords words;
  std::vector<std::unique_ptr<ExpressionTree>> trees;  // owned here; the statements point to them
  // The tree of a shape whose words name numeric variables now, kept with its words; none
  // when one of them does not.
  const ExpressionTree* TreeOf(ScriptInterpreter& interp, const NumericShape& shape);
};
// Reads the statements from `first` up to the closing keyword, which must be `closer`; false
// when some statement among them is not plain (yet: a branch not run so far has no
// remembered shapes).
bool ReadPlainBody(ScriptInterpreter& interp, Lexeme& first, const Lexeme& closer, PlainBody& body);

}  // namespace vortan
