#include "interp/interpreter.h"

#include "builtins/libraries.h"
#include "interp/keywords.h"

namespace vortan {

namespace {
constexpr size_t kCallNameLength = 32;

std::string_view CutName(std::string_view name) { return name.substr(0, kCallNameLength); }
}  // namespace

std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

ScriptInterpreter::ScriptInterpreter() {
  RegisterKeywords(keywords);
  RegisterMathStringCommands(*this);
  RegisterSystemProcs();
}

ScriptInterpreter::~ScriptInterpreter() = default;

void ScriptInterpreter::LineHook(std::string_view) {}

void ScriptInterpreter::RegisterExtensions() {}

void ScriptInterpreter::Idle() {}

void ScriptInterpreter::RunProcedure(std::string_view name) {
  std::string callName(CutName(name));
  if (!routines.FindRoutine(UpperName(callName))) Raise(Error::kProcedureNotDefined, callName);
  RoutineRecord routine = routines.current;
  PushFrame(callName, 0);
  CallLevel = 0;
  LoopDepth = 0;
  StartRoutineBody(routine);
  ErrorFlag = false;
  RunStatements(TokenSet{});
}

// Moves to the routine's header, parses it the first time, and moves on to its body.
void ScriptInterpreter::StartRoutineBody(RoutineRecord& routine) {
  JumpTo(routine.startLine, routine.startColumn);
  EnsureHeader(routine);
  JumpTo(routine.startLine, routine.startColumn);
  CurrentFrame->resultType = routine.resultType;
}

void ScriptInterpreter::PushFrame(std::string_view routineName, int16_t resultType) {
  CallFrame& frame = AcquireFrame();
  frame.previous = CurrentFrame;
  frame.resultType = resultType;
  frame.routineName = std::string(CutName(routineName));
  frame.loopDepthAtCall = LoopDepth;
  CurrentFrame = &frame;
}

// Frames are kept and reused, so that a call allocates nothing once its depth has been reached.
CallFrame& ScriptInterpreter::AcquireFrame() {
  if (frameDepth_ == frames_.size()) frames_.push_back(std::make_unique<CallFrame>());
  CallFrame& frame = *frames_[frameDepth_++];
  frame.previous = nullptr;
  frame.resultType = 0;
  frame.loopDepthAtCall = 0;
  frame.arguments.clear();
  return frame;
}

// The routine's locals and parameters leave "VAR", and the caller's frame is current again.
void ScriptInterpreter::ReleaseFrame() {
  if (frameDepth_ == 0) return;
  CallFrame& frame = *frames_[frameDepth_ - 1];
  frame.locals.FullScan([&](const LocalNameRecord& r) { variables.RemoveVariable(CallLevel, r.varName.View()); });
  frame.locals.Clear();
  frame.storage.Release();
  CurrentFrame = frame.previous;
  --frameDepth_;
}

}  // namespace vortan
