#include "compile/loop_entry.h"

#include <algorithm>
#include <cmath>

#include "compile/compiled_path.h"
#include "compile/plain_region.h"
#include "compile/plain_statements.h"
#include "interp/compiled_path_access.h"

namespace vortan {

namespace {

using A = CompiledPathAccess;

// The body's calls find the run while it is under way.
class RunningState {
 public:
  RunningState(PlainBody& body, RegionRun& run) : state_(body.state) { state_.run = &run; }
  ~RunningState() { state_.run = nullptr; }
  RunningState(const RunningState&) = delete;
  RunningState& operator=(const RunningState&) = delete;

 private:
  RegionState& state_;
};

// The closing keyword is offered every round; the body is read into plain statements at the
// first offer and again at the 2nd, 4th, 8th... while it is not plain (a word in it may name
// a numeric variable only later), and after its words came to name other things. Reading it
// (by its lines) and checking its words on each entry are paid from the path's budget.
class LoopEntry : public StatementNode {
 public:
  LoopEntry(int16_t loopKind, const Lexeme& closer) : loopKind_(loopKind), closerSite_{&closer, closer.endLine} {}

  bool Run(CompiledPath& path, ScriptInterpreter& interp, Lexeme& closer) override {
    // The innermost loop must be one of this kind; the walker reports it when it is not.
    if (!interp.loops.FindLoop(interp.LoopDepth) || interp.loops.current.loopKind != loopKind_) return false;
    const LoopRecord loop = interp.loops.current;
    if (loopKind_ == kTokFor && NoRoundFollows(interp, loop)) return false;
    if (!Ready(path.Budget(), interp, closer, loop)) return false;
    return loopKind_ == kTokFor ? RunFor(interp, closer, loop) : RunWhile(interp, closer, loop);
  }

 private:
  // A FOR loop whose next round will not run gains nothing from its region (a loop that runs
  // once in every round of an outer loop): the walker ends it, and the body is neither read
  // nor checked. A step that would fault is left to the region, which reports it at ENDFOR.
  static bool NoRoundFollows(ScriptInterpreter& interp, const LoopRecord& loop) {
    VariableTable& variables = interp.variables;
    if (!variables.FindVariable(loop.controlScope, loop.controlVar.View())) return true;
    const int16_t type = variables.current.varType;
    if (!IsNumericType(type)) return true;
    const double step = loop.forStep.ToDouble();
    const double raw = ReadNumber(type, variables.current.valuePtr) + step;
    const double safe = type == kReal ? 1e30 : 2147483647.0;
    if (!(std::fabs(raw) < safe)) return false;
    return !RoundRuns(StoredNumber(type, raw), loop.forLimit.ToDouble(), step);
  }

  bool Ready(ReadingBudget& budget, ScriptInterpreter& interp, Lexeme& closer, const LoopRecord& loop) {
    if (body_ && (loop.startLine != startLine_ || loop.startColumn != startColumn_)) return false;
    if (!body_) {
      if (++meetings_ < nextTry_) return false;
      if (!budget.AffordReading(static_cast<uint64_t>(std::max(1, closer.endLine - loop.startLine)))) return false;
      nextTry_ = std::min<uint32_t>(nextTry_ * 2, 1u << 30);
      Build(interp, closer, loop);
      if (!body_) return false;
    }
    const RegionWords& words = body_->words;
    if (!budget.AffordCheck(words.words.size() + words.commands.size() + body_->slots.Count())) return false;
    if (body_->words.StillHold(interp) && body_->slots.Load()) return true;
    body_.reset();
    return false;
  }

  void Build(ScriptInterpreter& interp, Lexeme& closer, const LoopRecord& loop) {
    startLine_ = loop.startLine;
    startColumn_ = loop.startColumn;
    Lexeme* start = A::LexemeAt(interp, loop.startLine, loop.startColumn);
    if (!start) return;
    auto body = std::make_unique<PlainBody>(interp);
    if (loopKind_ == kTokWhile) {
      // The loop starts with its condition; the body follows it.
      conditionTree_ = body->ConditionAt(interp, loop.startLine, loop.startColumn, start, condition_);
      if (!conditionTree_) return;
    }
    Lexeme* end = nullptr;
    if (!start || !ReadPlainBlock(interp, *body, *start, TokenSet{closer.code}, body->block, end) || end != &closer)
      return;
    body_ = std::move(body);
  }

  // ENDFOR steps the control variable, looked up by the loop's scope and name as the walker
  // looks it up, and the rounds go on until the test fails.
  bool RunFor(ScriptInterpreter& interp, Lexeme& closer, const LoopRecord& loop) {
    VariableTable& variables = interp.variables;
    if (!variables.FindVariable(loop.controlScope, loop.controlVar.View()) ||
        !IsNumericType(variables.current.varType))
      return false;
    Slot& control = body_->slots.WithStorage(variables.current.valuePtr, variables.current.varType);
    const double step = loop.forStep.ToDouble();
    EnterAt(interp, closer);
    {
      RegionRun run(interp, body_->slots);
      const RunningState running(*body_, run);
      run.At(closerSite_);
      control.Assign(CheckRange(control.value + step));
      RunCountedRounds(run, control, loop.forLimit.ToDouble(), step, body_->block, closerSite_);
    }
    Leave(interp);
    return true;
  }

  // WEND tests the condition again, from the condition's start (a fault there names WEND as
  // the statement and the line the condition starts on); the loop is left with the reading
  // position after WEND and the token and its text as reading the condition left them.
  bool RunWhile(ScriptInterpreter& interp, Lexeme& closer, const LoopRecord& loop) {
    const ErrorSite again{&closer, loop.startLine};
    EnterAt(interp, closer);
    {
      RegionRun run(interp, body_->slots);
      const RunningState running(*body_, run);
      run.At(again);
      RunWhileRounds(run, *conditionTree_, body_->block, again);
    }
    LeaveCondition(interp);
    A::MoveTo(interp, closer.endLine, closer.endPos);
    Leave(interp);
    return true;
  }

  // The token and its text as the last reading of the condition left them.
  void LeaveCondition(ScriptInterpreter& interp) const {
    if (condition_) {
      const auto& words = conditionTree_->words;
      A::MoveAfterShape(interp, *condition_, words.empty() ? 0 : A::ClassOf(interp, *words.back().word));
      return;
    }
    Lexeme& last = *conditionTree_->last;
    A::AdvancePast(interp, last);
    if (conditionTree_->lastText) A::SetTokenText(interp, conditionTree_->lastText->spelling->text);
    A::SetToken(interp, last.code == kTokUnknown ? A::ClassOf(interp, last) : last.code);
  }

  // The state reading the closing keyword leaves.
  static void EnterAt(ScriptInterpreter& interp, Lexeme& closer) {
    A::AdvancePast(interp, closer);
    A::SetToken(interp, closer.code);
    A::MarkStatementStart(interp, closer);
  }

  static void Leave(ScriptInterpreter& interp) {
    interp.loops.FindLoop(interp.LoopDepth);
    interp.loops.RemoveLoop(interp.LoopDepth);
    --interp.LoopDepth;
  }

  int16_t loopKind_;
  ErrorSite closerSite_;  // the step at ENDFOR
  uint32_t meetings_ = 0;
  uint32_t nextTry_ = 1;
  int16_t startLine_ = 0;
  int16_t startColumn_ = 0;
  const NumericShape* condition_ = nullptr;  // WHILE
  const ExpressionTree* conditionTree_ = nullptr;
  std::unique_ptr<PlainBody> body_;
};

}  // namespace

std::unique_ptr<StatementNode> MakeLoopEntry(const Lexeme& closer) {
  return std::make_unique<LoopEntry>(closer.code == kTokEndfor ? kTokFor : kTokWhile, closer);
}

}  // namespace vortan
