// The command catalogue: built-in commands and system procedures enter "PRC" beside the
// script's own routines, and their parameters enter "PRM".
#include "interp/registry.h"

#include "interp/interpreter.h"

namespace vortan {

namespace {
std::string CatalogueName(std::string_view name) { return UpperName(name.substr(0, 32)); }

struct SystemProc {
  const char* name;
  TypeCode result;
  int16_t number;
};

constexpr SystemProc kSystemProcs[] = {
    {"assign", kNone, 1}, {"reset", kByte, 2},   {"close", kByte, 6}, {"append", kByte, 4},
    {"rewrite", kByte, 3}, {"eof", kBoolean, 5}, {"inc", kNone, 7},   {"dec", kNone, 8},
};
}  // namespace

void ScriptInterpreter::RegisterCommand(std::string_view name, TypeCode result, CommandCallback callback) {
  RoutineRecord& r = routines.current;
  r.routineName.Set(CatalogueName(name));
  r.resultType = result;
  r.routineKind = kBuiltinCommand;
  r.paramCount = 0;
  r.entryPoint = callback;
  routines.Store();
}

void ScriptInterpreter::RegisterParam(std::string_view name, TypeCode type, bool byReference) {
  const std::string upper = CatalogueName(name);
  if (!routines.FindRoutine(upper)) return;
  if (routines.current.paramCount >= kMaxArgs) return;  // a call passes at most ten arguments
  ++routines.current.paramCount;
  routines.Store();
  ParamRecord& p = params.current;
  p.routineName.Set(upper);
  p.paramNumber = static_cast<uint8_t>(routines.current.paramCount);
  p.paramName.Set("A");
  p.paramType = type;
  p.byReference = byReference ? 1 : 0;
  params.Store();
}

// System procedures read their own arguments, between the parentheses that a non-zero
// parameter count makes the call read.
void ScriptInterpreter::RegisterSystemProc(std::string_view name, TypeCode result, int16_t number) {
  RoutineRecord& r = routines.current;
  r.routineName.Set(CatalogueName(name));
  r.sysProcNumber = number;
  r.resultType = result;
  r.routineKind = kSystemProc;
  r.paramCount = 2;
  routines.Store();
}

void ScriptInterpreter::RegisterSystemProcs() {
  for (const SystemProc& p : kSystemProcs) RegisterSystemProc(p.name, p.result, p.number);
}

void RegisterCommands(ScriptInterpreter& interp, std::span<const CommandSpec> table) {
  for (const CommandSpec& c : table) {
    interp.RegisterCommand(c.name, c.result, c.callback);
    if (c.readsOnlyArguments) interp.MarkReadsOnlyArguments(c.callback);
    const char* owner = c.paramOwner ? c.paramOwner : c.name;
    for (const ParamSpec& p : c.params) interp.RegisterParam(owner, p.type, p.byReference);
  }
}

}  // namespace vortan
