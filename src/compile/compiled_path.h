// The compiled path: numeric expressions as specialised trees (expression_tree.h) and
// statements as compiled nodes (statement_nodes.h), each built the n-th time the walker meets
// it and checked, every time it runs, against the tables as they are then: every word it uses
// must still name a variable of the type it was built for. When that fails, the walker runs
// the statement or expression as it would without the compiled path.
#pragma once

#include <cstdint>

#include "compile/expression_tree.h"
#include "compile/plain_routine.h"
#include "compile/reading_budget.h"
#include "interp/compiled_path_access.h"
#include "interp/interpreter.h"

namespace vortan {

class CompiledPath : public Accelerator {
 public:
  // firstCompiledRun: 1 builds at the first meeting (eager), 2 after the walker ran it once.
  CompiledPath(ScriptInterpreter& interp, int firstCompiledRun)
      : interp_(interp),
        firstRun_(firstCompiledRun),
        routines_(interp, firstCompiledRun),
        budget_(CompiledPathAccess::StatementCount(interp), interp.LineCount, firstCompiledRun == 1) {}

  bool RunStatement(Lexeme& first) override;
  bool RunShape(const NumericShape& shape, double& result, int16_t& next) override;
  bool RunRoutineBody(const RoutineRecord& routine) override { return routines_.RunBody(routine); }
  ReadingBudget& Budget() { return budget_; }

 private:
  // Whether a build is due at this meeting; the count stops at its largest value.
  bool BuildDue(uint8_t& meetings) const;
  bool StatementBuildDue(Lexeme& first) const;
  const ExpressionTree* TreeOf(const NumericShape& shape);
  bool ClassesRemembered(const ExpressionTree& tree, int16_t& lastWord) const;
  // Classifies the tree's words as the walker would; false when one no longer fits.
  bool Guard(const NumericShape& shape, const ExpressionTree*& tree, int16_t& lastWord);

  ScriptInterpreter& interp_;
  int firstRun_;
  PlainRoutines routines_;
  ReadingBudget budget_;
};

// For testing (the stress mode): every so many offers go back to the walker untouched, so that
// a run crosses between the two paths everywhere. A class of its own, so that the ordinary
// path pays nothing for it.
class DecliningPath : public CompiledPath {
 public:
  DecliningPath(ScriptInterpreter& interp, int firstCompiledRun, unsigned declineEvery)
      : CompiledPath(interp, firstCompiledRun), declineEvery_(declineEvery) {}

  bool RunStatement(Lexeme& first) override {
    return !Declines() && CompiledPath::RunStatement(first);
  }
  bool RunShape(const NumericShape& shape, double& result, int16_t& next) override {
    return !Declines() && CompiledPath::RunShape(shape, result, next);
  }
  bool RunRoutineBody(const RoutineRecord& routine) override {
    return !Declines() && CompiledPath::RunRoutineBody(routine);
  }

 private:
  bool Declines() { return ++offers_ % declineEvery_ == 0; }

  unsigned declineEvery_;
  unsigned offers_ = 0;
};

}  // namespace vortan
