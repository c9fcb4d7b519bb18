#include "compile/plain_region.h"

#include "base/exit.h"
#include "compile/access.h"

namespace vortan {

// A run-time error reports the statement and line the walker would stand at; the region
// itself only remembers which step is under way.
RegionRun::RegionRun(ScriptInterpreter& interpreter)
    : interp(interpreter),
      statementCount_(CompiledPathAccess::StatementCount(interpreter)),
      place_([this](RunTimeFault fault) {
        if (site_) {
          interp.JumpTo(site_->line, interp.LinePos);
          CompiledPathAccess::MarkStatementStart(interp, *site_->statement);
        }
        CompiledPathAccess::ReportRunTimeFaultPlace(interp, fault);
      }) {}

RegionRun::~RegionRun() = default;

void RegionRun::Idle() {
  PollStopSignals();
  CompiledPathAccess::Idle(interp);
}

bool RegionWords::StillHold(ScriptInterpreter& interp) const {
  for (const GuardedWord& w : words) {
    const int16_t word = CompiledPathAccess::ClassOf(interp, *w.word);
    if ((word != kTokLocalVar && word != kTokGlobalVar) || w.word->variable.varType != w.varType) return false;
  }
  return true;
}

const ExpressionTree* PlainBody::TreeOf(ScriptInterpreter& interp, const NumericShape& shape) {
  auto tree = BuildExpressionTree(interp, shape);
  if (!tree) return nullptr;
  words.words.insert(words.words.end(), tree->words.begin(), tree->words.end());
  trees.push_back(std::move(tree));
  return trees.back().get();
}

}  // namespace vortan
