/*
 * Builds an interpreter from keywords, the given commands and the system procedures, in that
 * order, then runs a named procedure of the loaded script from a fresh frame at call level 0 with
 * no open loops, watching run-time faults for the whole run.
 */
#include "interp/interpreter.h"

#include "interp/keywords.h"

namespace vortan {

namespace {
constexpr size_t kCallNameLength = 32;

// Names count on their first 32 characters: a 40-character name is looked up by its first 32.
std::string_view CutName(std::string_view name) { return name.substr(0, kCallNameLength); }
}  // namespace

std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

ScriptInterpreter::ScriptInterpreter(std::span<const CommandSpec> coreCommands) {
  RegisterKeywords(keywords);
  RegisterCommands(*this, coreCommands);
  RegisterSystemProcs();
}

ScriptInterpreter::~ScriptInterpreter() = default;

void ScriptInterpreter::LineHook(std::string_view) {}

void ScriptInterpreter::RegisterExtensions() {}

void ScriptInterpreter::Idle() {}

void ScriptInterpreter::RunProcedure(std::string_view name) {
  const RunTimeFaultPlace watch = WatchRunTimeFaults();
  RunNamingOutOfMemory([&] { RunProcedureBody(name); });
}

void ScriptInterpreter::RunProcedureBody(std::string_view name) {
  std::string callName(CutName(name));
  if (!routines.FindRoutine(UpperName(callName))) {
    // Set before raising, so the report points at no place in the script's text.
    faultHasNoPlace_ = true;  // the script as a whole lacks it
    Raise(Error::kProcedureNotDefined, callName);
  }
  RoutineRecord routine = routines.current;
  PushFrame(callName, 0);
  CallLevel = 0;
  LoopDepth = 0;
  StartRoutineBody(routine);
  ErrorFlag = false;
  RunStatements(TokenSet{});
}

}  // namespace vortan
