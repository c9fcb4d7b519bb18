// Calls of the four routine kinds, routine headers, activations and function results.
#include <cstring>

#include "base/sanitizer_stack.h"
#include "interp/expression_syntax.h"
#include "interp/interpreter.h"

namespace vortan {

namespace {
// The code left current after a call has returned: it ends no statement loop.
constexpr int16_t kTokCallDone = 1;
// Routine names are kept in frames to this length.
constexpr size_t kFrameNameLength = 32;
}  // namespace

void ScriptInterpreter::EnsureHeader(RoutineRecord& routine) {
  if (routine.paramCount == -1) {
    PushPosition();
    JumpTo(routine.startLine, routine.startColumn);
    ParseHeader(routine);
    PopPosition();
  }
  routines.current = routine;
}

int16_t ScriptInterpreter::ReadParamType() {
  NextToken();
  const int16_t type = TypeOfKeyword(Token);
  if (type == kNone || type == kText) Raise(Error::kUnknownType);
  return type;
}

// [EXTERNAL [PASCAL|CDECL]] (PROCEDURE|FUNCTION|ROUTINE) name [( params )] [: type] [;]
//   [MODULE 'name' [;]] [BEGIN]
// A parameter is [VAR] name ":" type; VAR passes it by reference.
void ScriptInterpreter::ParseHeader(RoutineRecord& routine) {
  bool external = false;
  uint8_t convention = 1;
  if (NextIs(kTokExternal)) {
    NextToken();
    external = true;
    if (NextIs(kTokPascal)) {
      NextToken();
    } else if (NextIs(kTokCdecl)) {
      NextToken();
      convention = 0;
    }
  }
  NextToken();
  const bool isFunction = Token == kTokFunction;
  NextToken();
  routine.paramCount = ParseParameters(routine.routineName.View());
  routine.resultType = 0;
  if (isFunction) {
    ExpectToken(kTokColon, ":");
    routine.resultType = ReadParamType();
  }
  SkipIf(kTokSemicolon);
  if (external) {
    NextToken();
    if (Token != kTokModule) Raise(Error::kModuleExpected);
    NextToken();
    if (Token != kTokString) Raise(Error::kModuleExpected);
    routine.moduleName.Set(TokenText);
    routine.callConvention = convention;
    SkipIf(kTokSemicolon);
  }
  SkipIf(kTokBegin);
  routine.startLine = static_cast<int16_t>(LineNo);
  routine.startColumn = static_cast<uint8_t>(LinePos > 255 ? 255 : LinePos);
  if (LinePos > 255) {  // a header that fills its line: the body starts on the next one
    routine.startLine = static_cast<int16_t>(LineNo + 1);
    routine.startColumn = 1;
  }
  routines.current = routine;
  routines.Store();
}

int16_t ScriptInterpreter::ParseParameters(std::string_view routineName) {
  if (!NextIs(kTokLParen)) return 0;
  NextToken();
  int16_t count = 0;
  do {
    SkipIf(kTokComma);
    bool byReference = false;
    if (NextIs(kTokLocal)) {
      NextToken();
      byReference = true;
    }
    NextToken();
    const std::string name(TokenText);
    ExpectToken(kTokColon, ":");
    const int16_t type = ReadParamType();
    ++count;
    ParamRecord& p = params.current;
    p = ParamRecord{};
    p.routineName.Set(routineName);
    p.paramNumber = static_cast<uint8_t>(count);
    p.paramName.Set(name);
    p.paramType = type;
    p.byReference = byReference ? 1 : 0;
    params.Store();
  } while (NextIs(kTokComma));
  ExpectToken(kTokRParen, ")");
  return count;
}

// Entered with the routine's name read; reads the arguments, runs or invokes the routine.
void ScriptInterpreter::CallRoutine(RoutineRecord& routine) {
  EnsureHeader(routine);
  ArgumentList& list = calls_.ArgumentsAt(ArgListChain.size());
  list = ArgumentList{};
  ArgListChain.push_back(ArgList);
  ArgList = &list;
  if (routine.paramCount != 0) ExpectToken(kTokLParen, "(");
  // A system procedure reads its own arguments; the calls whose reading is followed are the
  // others that take any, and only they may note into or leave the innermost record.
  const bool followed = routine.paramCount > 0 && routine.routineKind != kSystemProc;
  ArgumentsRead reading{&routine, CallLevel, 0, LineNo, LinePos, argumentsRead_};
  if (followed) argumentsRead_ = &reading;
  switch (routine.routineKind) {
    case kScriptRoutine:
      CallScriptRoutine(routine);
      break;
    case kSystemProc:
      routines.current = routine;
      ExecSystemProc();
      break;
    default:
      CallBuiltin(routine, list);
      break;
  }
  if (routine.routineKind != kScriptRoutine && routine.paramCount != 0) {
    if (followed) NoteArgumentStart(routine.paramCount);  // all read: ")" should follow
    ExpectToken(kTokRParen, ")");
    if (followed) EndArguments();
  }
  routines.current = routine;
  ArgList = ArgListChain.back();
  ArgListChain.pop_back();
}

void* ScriptInterpreter::ReadByReferenceArgument(int16_t paramType) {
  NextToken();
  if (Token != kTokLocalVar && Token != kTokGlobalVar) Raise(Error::kVariableExpected);
  if (variables.current.varType != paramType) Raise(Error::kVariableExpected);
  return variables.current.valuePtr;
}

// A by-reference argument is the variable's own storage; a value is evaluated by the
// parameter's type into new storage kept in values. A "," after it is optional.
void* ScriptInterpreter::ReadArgument(const ParamRecord& param, StorageList& values) {
  void* ref;
  if (param.byReference) {
    ref = ReadByReferenceArgument(param.paramType);
  } else {
    ref = values.Add(param.paramType);
    EvaluateInto(param.paramType, ref);
  }
  SkipIf(kTokComma);
  return ref;
}

// The values of a built-in call's arguments live in scratch storage kept for each depth of
// nested calls, so that a call allocates nothing.
void ScriptInterpreter::CallBuiltin(const RoutineRecord& routine, ArgumentList& list) {
  const size_t depth = ArgListChain.size() - 1;
  ArgumentScratch& scratch = calls_.ScratchAt(depth);
  StorageList beyondScratch;  // an external routine may take more than ten arguments
  const std::vector<ParamRecord>& parameters = calls_.ParamsOf(routine, params);
  for (size_t i = 0; i < parameters.size(); ++i) {
    NoteArgumentStart(static_cast<int>(i));
    const ParamRecord& p = parameters[i];
    if (i >= kMaxArgs || p.byReference) {
      void* ref = ReadArgument(p, beyondScratch);
      if (i < kMaxArgs) list.refs[i] = ref;
      continue;
    }
    void* ref = p.paramType == kPChar ? static_cast<void*>(&scratch.texts[i]) : scratch.values[i].data();
    if (p.paramType != kPChar) std::memset(scratch.values[i].data(), 0, StorageSize(p.paramType));
    EvaluateInto(p.paramType, ref);
    list.refs[i] = ref;
    SkipIf(kTokComma);
  }
  if (!parameters.empty()) NoteArgumentStart(static_cast<int>(parameters.size()));
  if (routine.routineKind != kBuiltinCommand || !routine.entryPoint) return;  // external: nothing to call
  CallSucceeded = true;
  routine.entryPoint();
  if (!CallSucceeded) Raise(Error::kFunctionFailed);
}

// Every argument is evaluated in the caller's context before the callee's parameters exist.
void ScriptInterpreter::CallScriptRoutine(const RoutineRecord& routine) {
  [[maybe_unused]] RecursionStep step;  // script calls are where the stack grows deep
  CallFrame& frame = calls_.AcquireFrame();
  for (const ParamRecord& p : calls_.ParamsOf(routine, params)) {
    NoteArgumentStart(static_cast<int>(frame.arguments.size()));
    frame.arguments.emplace_back(p, ReadArgument(p, frame.storage));
  }
  if (routine.paramCount > 0) {
    NoteArgumentStart(routine.paramCount);
    ExpectToken(kTokRParen, ")");
    EndArguments();
  }
  if (CallLevel + 1 >= kMaxCallDepth) RunTimeError(RunTimeFault::kStackOverflow);

  frame.previous = CurrentFrame;
  frame.resultType = routine.resultType;
  frame.routineName.assign(routine.routineName.View());
  frame.loopDepthAtCall = LoopDepth;
  frame.callLine = LineNo;
  CurrentFrame = &frame;
  for (const auto& [param, storage] : frame.arguments) {
    StoreVariable(static_cast<int16_t>(CallLevel + 1), param.paramName.View(), param.paramType, storage);
    frame.locals.StoreName(param.paramName.View());
  }
  ++CallLevel;
  PushPosition();
  JumpTo(routine.startLine, routine.startColumn);
  if (accelerator_ && !observer_ && !ErrorFlag) accelerator_->RunRoutineBody(routine);
  RunStatements(TokenSet{kTokReturn, kTokEndProc});
  FinishCall();
}

// Moves to the routine's header, parses it the first time, and moves on to its body.
void ScriptInterpreter::StartRoutineBody(RoutineRecord& routine) {
  JumpTo(routine.startLine, routine.startColumn);
  EnsureHeader(routine);
  JumpTo(routine.startLine, routine.startColumn);
  CurrentFrame->resultType = routine.resultType;
}

void ScriptInterpreter::PushFrame(std::string_view routineName, int16_t resultType) {
  CallFrame& frame = calls_.AcquireFrame();
  frame.previous = CurrentFrame;
  frame.resultType = resultType;
  frame.routineName = std::string(routineName.substr(0, kFrameNameLength));
  frame.loopDepthAtCall = LoopDepth;
  CurrentFrame = &frame;
}

// The routine's locals and parameters leave "VAR", and the caller's frame is current again.
void ScriptInterpreter::ReleaseFrame() {
  CallFrame* frame = calls_.NewestFrame();
  if (!frame) return;
  frame->locals.FullScan([&](const LocalNameRecord& r) { variables.RemoveVariable(CallLevel, r.varName.View()); });
  frame->locals.Clear();
  frame->storage.Release();
  CurrentFrame = frame->previous;
  calls_.PopFrame();
}

// The callee's body has ended (or the text ran out): the caller goes on after the call.
void ScriptInterpreter::FinishCall() {
  if (returning_) {
    returning_ = false;
    if (Token != kTokEnd && Token != kTokError) Token = kTokCallDone;
  }
}

// ENDPROC, ENDFUNC, ENDROUTINE: the activation ends and the caller's position comes back.
void ScriptInterpreter::EndRoutine() {
  const int16_t loopDepthAtCall = CurrentFrame ? CurrentFrame->loopDepthAtCall : 0;
  ReleaseFrame();
  UnwindLoops(loopDepthAtCall);
  --CallLevel;
  if (CallLevel < 0) {
    Token = kTokEnd;
    return;
  }
  PopPosition();
  --CallLevel;
  Token = kTokEndProc;
  returning_ = true;
}

void ScriptInterpreter::RunReturn() {
  SetResult();
  EndRoutine();
  if (Token != kTokEnd) Token = kTokReturn;
}

void ScriptInterpreter::SetResult() {
  const int16_t type = CurrentFrame ? CurrentFrame->resultType : int16_t{kNone};
  switch (type) {
    case kNone: break;
    case kPointer: ResultArea.pointer = EvalPointer(); break;
    case kString: ResultArea.string.Set(EvalText()); break;
    case kPChar: ResultArea.pchar = EvalText(); break;
    case kChar: ResultArea.ch = OneCharacter(EvalText())[0]; break;
    case kBoolean: ResultArea.boolean = EvalBoolean(); break;
    case kReal: ResultArea.real = Float48::FromDouble(EvalNumeric()); break;
    case kInteger: StoreNumber(kInteger, &ResultArea.integer, EvalNumeric()); break;
    case kWord: StoreNumber(kWord, &ResultArea.word, EvalNumeric()); break;
    case kByte: StoreNumber(kByte, &ResultArea.byte, EvalNumeric()); break;
    default: StoreNumber(kLongint, &ResultArea.longint, EvalNumeric()); break;
  }
}

}  // namespace vortan
