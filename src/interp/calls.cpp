// Calls of the four routine kinds, routine headers, activations and function results.
#include <cstring>

#include "base/sanitizer_stack.h"
#include "interp/interpreter.h"

namespace vortan {

namespace {
// Script calls nest this deep; deeper recursion is run-time error 202 (stack overflow).
constexpr int kMaxCallDepth = 16000;
// The code left current after a call has returned: it ends no statement loop.
constexpr int16_t kTokCallDone = 1;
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
  const int16_t type = TypeFromKeyword(Token);
  if (type == kNone || type == kText) Raise(21);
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
    if (Token != kTokModule) Raise(2);
    NextToken();
    if (Token != kTokString) Raise(2);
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

ParamRecord ScriptInterpreter::Param(const RoutineRecord& routine, int number) {
  if (!params.FindParam(routine.routineName.View(), static_cast<uint8_t>(number))) {
    ParamRecord none{};
    none.paramType = kNone;
    return none;
  }
  return params.current;
}

// A routine's parameter records, looked up once for as long as "PRM" is unchanged. A list once
// made is never changed or freed (a call in progress may be reading it); a new one replaces it.
const std::vector<ParamRecord>& ScriptInterpreter::ParamsOf(const RoutineRecord& routine) {
  const size_t count = routine.paramCount > 0 ? static_cast<size_t>(routine.paramCount) : 0;
  const std::string_view name = routine.routineName.View();
  // A loop or a recursion calls the same few routines again and again: those are kept at hand.
  for (const RecentParams& recent : recentParams_) {
    if (recent.known.list && recent.name.View() == name && recent.known.generation == params.Generation() &&
        recent.known.list->size() == count)
      return *recent.known.list;
  }
  KnownParams& known = paramsByRoutine_[std::string(name)];
  if (!known.list || known.generation != params.Generation() || known.list->size() != count) {
    std::vector<ParamRecord>& list = paramLists_.emplace_back();
    for (size_t i = 1; i <= count; ++i) list.push_back(Param(routine, static_cast<int>(i)));
    known = KnownParams{&list, params.Generation()};
  }
  recentParams_[nextRecent_] = RecentParams{routine.routineName, known};
  nextRecent_ = (nextRecent_ + 1) % recentParams_.size();
  return *known.list;
}

// Entered with the routine's name read; reads the arguments, runs or invokes the routine.
bool ScriptInterpreter::CallRoutine(RoutineRecord& routine) {
  EnsureHeader(routine);
  if (argLists_.size() <= ArgListChain.size()) argLists_.push_back(std::make_unique<ArgumentList>());
  ArgumentList& list = *argLists_[ArgListChain.size()];
  list = ArgumentList{};
  ArgListChain.push_back(ArgList);
  ArgList = &list;
  if (routine.paramCount != 0) ExpectToken(kTokLParen, "(");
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
  if (routine.routineKind != kScriptRoutine && routine.paramCount != 0) ExpectToken(kTokRParen, ")");
  routines.current = routine;
  ArgList = ArgListChain.back();
  ArgListChain.pop_back();
  return true;
}

void* ScriptInterpreter::ReadByReferenceArgument(int16_t paramType) {
  NextToken();
  if (Token != kTokLocalVar && Token != kTokGlobalVar) Raise(26);
  if (variables.current.varType != paramType) Raise(26);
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
  while (argScratch_.size() <= depth) argScratch_.push_back(std::make_unique<ArgumentScratch>());
  ArgumentScratch& scratch = *argScratch_[depth];
  StorageList beyondScratch;  // an external routine may take more than ten arguments
  const std::vector<ParamRecord>& parameters = ParamsOf(routine);
  for (size_t i = 0; i < parameters.size(); ++i) {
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
  if (routine.routineKind != kBuiltinCommand || !routine.entryPoint) return;  // external: nothing to call
  CallSucceeded = true;
  routine.entryPoint();
  if (!CallSucceeded) Raise(27);
}

// Every argument is evaluated in the caller's context before the callee's parameters exist.
void ScriptInterpreter::CallScriptRoutine(const RoutineRecord& routine) {
  [[maybe_unused]] RecursionStep step;  // script calls are where the stack grows deep
  CallFrame& frame = AcquireFrame();
  for (const ParamRecord& p : ParamsOf(routine)) frame.arguments.emplace_back(p, ReadArgument(p, frame.storage));
  if (routine.paramCount > 0) ExpectToken(kTokRParen, ")");
  if (CallLevel + 1 >= kMaxCallDepth) RunTimeError(202);

  frame.previous = CurrentFrame;
  frame.resultType = routine.resultType;
  frame.routineName.assign(routine.routineName.View());
  frame.loopDepthAtCall = LoopDepth;
  CurrentFrame = &frame;
  for (const auto& [param, storage] : frame.arguments) {
    StoreVariable(static_cast<int16_t>(CallLevel + 1), param.paramName.View(), param.paramType, storage);
    frame.locals.StoreName(param.paramName.View());
  }
  ++CallLevel;
  PushPosition();
  JumpTo(routine.startLine, routine.startColumn);
  RunStatements(TokenSet{kTokReturn, kTokEndProc});
  FinishCall();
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
