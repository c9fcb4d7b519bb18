#include "compile/plain_routine.h"

#include <algorithm>

#include "interp/compiled_path_access.h"

namespace vortan {

namespace {
using A = CompiledPathAccess;
}  // namespace

PlainRoutine::PlainRoutine(PlainRoutines& all, const RoutineRecord& routine, std::vector<ParamRecord> parameters)
    : record(routine), frameName(routine.routineName.View()), params(std::move(parameters)),
      arguments(params.size()), all_(all) {
  for (size_t i = 0; i < params.size(); ++i) arguments[i].type = params[i].paramType;
}

Slot* PlainRoutine::SlotOf(Lexeme& word) { return VariableSlot(word, false); }
Slot* PlainRoutine::TextSlotOf(Lexeme& word) { return VariableSlot(word, true); }

// A word names a routine first, then a parameter (the only variables of the routine's own
// level, as a plain body declares none), then a global variable.
Slot* PlainRoutine::VariableSlot(Lexeme& word, bool text) {
  if (A::ClassOf(*interp_, word) == kTokRoutine) return nullptr;
  for (size_t i = 0; i < params.size(); ++i)
    if (word.spelling->key == params[i].paramName) return HasSlotOfKind(params[i].paramType, text) ? &arguments[i] : nullptr;
  return all_.GlobalSlot(word, text);
}

RegionState& PlainRoutine::State() { return all_.state; }

// The walker takes a statement that starts with the running function's name, spelled as its
// activation keeps it, for the function's result.
int16_t PlainRoutine::ResultNamedBy(Lexeme& word) {
  if (!IsNumericType(record.resultType) || word.spelling->text != frameName || A::ClassOf(*interp_, word) != kTokRoutine)
    return kNone;
  return record.resultType;
}

bool PlainRoutine::Read(ScriptInterpreter& interp, int line, int pos) {
  interp_ = &interp;
  Lexeme* first = A::LexemeAt(interp, line, pos);
  Lexeme* closer = nullptr;
  if (!first || !ReadPlainBlock(interp, *this, *first, TokenSet{kTokEndProc}, body, closer) || body.empty())
    return false;
  end = closer;
  // The token before the closing keyword, and the reading position after it.
  for (Lexeme* at = first; at && at != closer; at = A::LexemeAt(interp, at->endLine, at->endPos)) {
    beforeEnd = at;
    endLine = at->endLine;
    endPos = at->endPos;
  }
  return beforeEnd != nullptr;
}

// ---- The compiled routines ----

namespace {
int BodyKey(const RoutineRecord& routine) { return routine.startLine * 256 + routine.startColumn; }
}  // namespace

bool PlainRoutines::RunBody(const RoutineRecord& routine) {
  Entry& entry = entries_[BodyKey(routine)];
  if (!entry.routine) {
    if (entry.reading) return false;
    if (entry.nextTry == 1) entry.nextTry = static_cast<uint32_t>(firstRun_);
    if (++entry.meetings < entry.nextTry) return false;
    entry.nextTry = std::min<uint32_t>(entry.nextTry * 2, 1u << 30);
    if (!Build(entry, routine)) return false;
  }
  return EnterOutermost(*entry.routine);
}

PlainRoutine* PlainRoutines::Callee(const RoutineRecord& routine) {
  Entry& entry = entries_[BodyKey(routine)];
  if (entry.routine) return entry.routine.get();
  if (entry.reading) return entry.pending.get();  // a call of a routine being read: recursion
  // Read already for this outermost routine: calls made before point to it.
  if (entry.pending) return entry.pendingPlain ? entry.pending.get() : nullptr;
  return Build(entry, routine);
}

// The routines read for one outermost routine stand or fall together: one that fails makes
// the routine that calls it fail, up to the outermost, and a routine read meanwhile may point
// to another one still being read.
PlainRoutine* PlainRoutines::Build(Entry& entry, const RoutineRecord& routine) {
  if (routine.routineKind != kScriptRoutine || routine.paramCount < 0) return nullptr;
  if (routine.resultType != kNone && !IsNumericType(routine.resultType)) return nullptr;
  std::vector<ParamRecord> parameters = A::ParamsOf(interp_, routine);
  if (parameters.size() != static_cast<size_t>(routine.paramCount)) return nullptr;
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].byReference || !IsNumericType(parameters[i].paramType)) return nullptr;
    for (size_t j = 0; j < i; ++j)
      if (parameters[j].paramName == parameters[i].paramName) return nullptr;
  }
  entry.pending = std::make_unique<PlainRoutine>(*this, routine, std::move(parameters));
  entry.reading = true;
  session_.push_back(&entry);
  ++buildDepth_;
  const bool plain = entry.pending->Read(interp_, routine.startLine, routine.startColumn);
  --buildDepth_;
  entry.reading = false;
  entry.pendingPlain = plain;
  PlainRoutine* built = plain ? entry.pending.get() : nullptr;
  if (buildDepth_ == 0) {
    for (Entry* read : session_) {
      if (plain && read->pendingPlain) {
        read->routine = std::move(read->pending);
      } else {
        given_up_.push_back(std::move(read->pending));
      }
      read->pendingPlain = false;
    }
    session_.clear();
  }
  return built;
}

Slot* PlainRoutines::GlobalSlot(Lexeme& word, bool text) {
  VariableTable& variables = interp_.variables;
  if (!variables.FindVariable(-1, word.spelling->key.View()) || !HasSlotOfKind(variables.current.varType, text)) return nullptr;
  Slot& slot = globals_.Find(word, variables.current.varType);
  return slot.type == variables.current.varType ? &slot : nullptr;
}

// The walker has made the activation: the parameters are in "VAR" at the call level.
bool PlainRoutines::EnterOutermost(PlainRoutine& routine) {
  VariableTable& variables = interp_.variables;
  for (size_t i = 0; i < routine.params.size(); ++i) {
    const ParamRecord& param = routine.params[i];
    if (!variables.FindVariable(interp_.CallLevel, param.paramName.View()) ||
        variables.current.varType != param.paramType)
      return false;
    routine.arguments[i].value = ReadNumber(param.paramType, variables.current.valuePtr);
    routine.arguments[i].assigned = false;
  }
  if (!globals_.LoadGlobals(variables)) return false;
  state.depth = 0;
  parameterRecords = 0;
  activations.clear();
  {
    RegionRun region(interp_, globals_);
    region.calls = this;
    state.run = &region;
    RunBlock(routine.body, region);
    state.run = nullptr;
  }
  // The walker reads the closing keyword next, as after the body's last statement.
  A::MoveTo(interp_, routine.endLine, routine.endPos);
  A::SetLastLexeme(interp_, routine.beforeEnd);
  A::SetToken(interp_, routine.beforeEnd->code == kTokUnknown ? int16_t{kTokGlobalVar} : routine.beforeEnd->code);
  return true;
}

// The activations of the compiled calls become frames, with their parameters in "VAR", as if
// the walker had made the calls. A report reads only the parameters' names (the word read
// last may be one), so their storage is left zero.
void PlainRoutines::ShowToReport(ScriptInterpreter& interp) {
  for (const Activation& a : activations) {
    CallFrame& frame = A::AcquireFrame(interp);
    frame.previous = interp.CurrentFrame;
    frame.resultType = a.routine->record.resultType;
    frame.routineName = a.routine->frameName;
    frame.loopDepthAtCall = interp.LoopDepth;
    frame.callLine = a.callLine;
    interp.CurrentFrame = &frame;
    if (!a.entered) continue;
    ++interp.CallLevel;
    for (const ParamRecord& param : a.routine->params) {
      A::StoreVariable(interp, interp.CallLevel, param.paramName.View(), param.paramType,
                       frame.storage.Add(param.paramType));
      frame.locals.StoreName(param.paramName.View());
    }
  }
}

}  // namespace vortan
