// Evaluating an expression for a debugger while the run stands still. The expression is read
// as one more line after the script's last, with the reading position and every buffer the
// running statement may still need put back afterwards. Only commands that read nothing but
// their arguments may be called, so nothing the script can see changes; a fault in the
// expression is told to the caller instead of ending the run.
#include <utility>

#include "base/exit.h"
#include "base/float48.h"
#include "interp/interpreter.h"

namespace vortan {

namespace {

constexpr size_t kLongestExpression = 255;

// Thrown by a fault while probing, caught by Probe.
struct ProbeFault {
  std::string message;
};

// Everything an evaluation may move, as it was before.
struct SavedRun {
  int line, pos, lineCount;
  std::string_view lineText, tokenText;
  int16_t token, callLevel;
  size_t positions, argLists;
  VariableRecord variable;
  RoutineRecord routine;
  ParamRecord param;
  LoopRecord loop;
  ArgumentList* argList;
  ResultSlots result;
  bool succeeded;
};

}  // namespace

void ScriptInterpreter::NoteFaultBeforeReport(std::string_view message) {
  if (probing_) throw ProbeFault{std::string(message)};
  if (!observer_ || faultObserved_ || ErrorFlag) return;
  faultObserved_ = true;
  observer_->AtFault(*this, message);
}

ProbeOutcome ScriptInterpreter::Probe(std::string_view expression, int16_t scope, bool condition) {
  ProbeOutcome outcome;
  if (expression.size() > kLongestExpression) {
    outcome.fault = "An expression is at most 255 characters long.";
    return outcome;
  }
  const SavedRun saved{LineNo, LinePos, LineCount, LineText, TokenText, Token, CallLevel,
                       PositionStack.size(), ArgListChain.size(), variables.current, routines.current,
                       params.current, loops.current, ArgList, ResultArea, CallSucceeded};
  Lexeme* const lastLexeme = lastLexeme_;
  const Lexeme* const statementStart = statementStart_;
  ArgumentsRead* const argumentsRead = argumentsRead_;
  const std::string line(expression);
  const int probeLine = LineCount + 1;
  lineIndex_.push_back(&line);
  LineCount = probeLine;
  CallLevel = scope;
  probing_ = true;
  {
    const RunTimeFaultPlace faults({}, [](RunTimeFault fault) {
      throw ProbeFault{"run-time error " + std::to_string(static_cast<int>(fault)) + ": " +
                       RunTimeFaultDescription(fault)};
    });
    try {
      outcome = ProbeLine(probeLine, condition);
    } catch (const ProbeFault& fault) {
      outcome.fault = fault.message;
    }
  }
  probing_ = false;
  lexemes_.ForgetLine(probeLine);
  lineIndex_.pop_back();
  LineCount = saved.lineCount;
  LineNo = saved.line;
  LinePos = saved.pos;
  LineText = saved.lineText;
  Token = saved.token;
  TokenText = saved.tokenText;
  CallLevel = saved.callLevel;
  PositionStack.resize(saved.positions);
  ArgListChain.resize(saved.argLists);
  variables.current = saved.variable;
  routines.current = saved.routine;
  params.current = saved.param;
  loops.current = saved.loop;
  ArgList = saved.argList;
  ResultArea = saved.result;
  CallSucceeded = saved.succeeded;
  lastLexeme_ = lastLexeme;
  statementStart_ = statementStart;
  argumentsRead_ = argumentsRead;
  return outcome;
}

// A call of anything but a command that reads only its arguments is refused before anything
// is evaluated.
std::string ScriptInterpreter::RefusedCallIn(int probeLine) {
  JumpTo(probeLine, 1);
  lastLexeme_ = nullptr;
  for (NextToken(); Token != kTokEnd && Token != kTokError; NextToken()) {
    if (Token != kTokRoutine) continue;
    const RoutineRecord& r = routines.current;
    if (r.routineKind == kBuiltinCommand && ReadsOnlyArguments(r.entryPoint)) continue;
    return std::string(r.routineName.View()) + " is not called here: calls that may change the run are refused";
  }
  return {};
}

ProbeOutcome ScriptInterpreter::ProbeLine(int probeLine, bool condition) {
  ProbeOutcome outcome;
  if (std::string refused = RefusedCallIn(probeLine); !refused.empty()) {
    outcome.fault = std::move(refused);
    return outcome;
  }
  const auto start = [&] {
    JumpTo(probeLine, 1);
    lastLexeme_ = nullptr;
  };
  const auto atEnd = [&] { return PeekToken() == kTokEnd; };
  start();
  if (!condition) {
    NextToken();
    if ((Token == kTokLocalVar || Token == kTokGlobalVar) && atEnd()) {
      const VariableRecord& v = variables.current;
      for (VariableView& view : VariablesOf(v.scope)) {
        if (view.name == v.varName.View()) return {true, std::move(view.value), TypeCodeName(view.type), {}};
      }
    }
    start();
    if (IsNumericAhead()) {
      const double value = EvalNumeric();
      if (atEnd()) return {true, FormatScientific(value), TypeCodeName(kReal), {}};
    } else if (IsTextAhead()) {
      const std::string value = EvalText();
      if (atEnd()) return {true, QuotedText(value), TypeCodeName(kString), {}};
    } else if (IsPointerAhead()) {
      const uint32_t value = EvalPointer();
      if (atEnd()) return {true, PointerText(value), TypeCodeName(kPointer), {}};
    }
    start();
  }
  const bool value = EvalBoolean();
  if (!atEnd()) {
    outcome.fault = ErrorMessage(Error::kSyntaxError, {});
    return outcome;
  }
  return {true, value ? "TRUE" : "FALSE", TypeCodeName(kBoolean), {}};
}

}  // namespace vortan
