/*
 * Implements the interpreter's statement and fault hooks. Each statement first serves client
 * messages that arrived while running, then asks the stop rules whether to stop and hands any stop
 * to the front end, which returns only once the run is to go on.
 */
#include "debug/debugger.h"

namespace vortan {

void Debugger::AtStatement(ScriptInterpreter& interp) {
  // The single relaxed load keeps statements cheap when nothing is pending.
  if (mail_.load(std::memory_order_relaxed)) frontEnd_.ServeWhileRunning(interp);
  std::string conditionFault;
  const auto conditionHolds = [&](const std::string& condition) {
    const ProbeOutcome outcome = interp.Probe(condition, interp.CallLevel, true);
    if (!outcome.ok) conditionFault = "The condition " + condition + " cannot be evaluated: " + outcome.fault;
    return !outcome.ok || outcome.value == "TRUE";  // a faulty condition stops, to be seen
  };
  const StopReason reason = rules_.Check(interp.LineNo, interp.CallLevel, conditionHolds);
  if (reason != StopReason::kNone) frontEnd_.ServeStop({reason, interp.LineNo, conditionFault}, interp);
}

void Debugger::AtFault(ScriptInterpreter& interp, std::string_view message) {
  frontEnd_.ServeStop({StopReason::kFault, interp.LineNo, std::string(message)}, interp);
}

}  // namespace vortan
