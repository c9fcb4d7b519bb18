#include "compile/builtin_call.h"

#include <cstring>

#include "interp/relations.h"

namespace vortan {

double BuiltinCall::Invoke() {
  Call();
  return NumericResultOf(routine_.resultType);
}

void BuiltinCall::AppendResult(std::string& out) {
  Call();
  vortan::AppendTextResult(routine_.resultType, out);
}

// The reading of the arguments is kept where a report finds it, as the walker keeps it for
// every call with arguments; the command sees this call's list only while it runs.
void BuiltinCall::Call() {
  RegionRun& run = *state_.run;
  if (args.empty()) return CallCommand(run);
  ArgumentsBeingRead reading(run, routine_, static_cast<int16_t>(interp_.CallLevel + state_.depth));
  for (size_t i = 0; i < args.size(); ++i) {
    reading.Reach(static_cast<int>(i), args[i].line, args[i].pos);
    EvaluateArgument(i);
  }
  reading.Reach(static_cast<int>(args.size()), endLine, endPos);
  CallCommand(run);
}

void BuiltinCall::CallCommand(RegionRun& run) {
  ArgumentList* outer = ArgList;
  ArgList = &list_;
  CallSucceeded = true;
  routine_.entryPoint();
  ArgList = outer;
  if (!CallSucceeded) run.FunctionFailed(endLine, endPos, last);
}

void BuiltinCall::EvaluateArgument(size_t i) {
  const Argument& a = args[i];
  void* storage = scratch_[i].bytes;
  std::memset(storage, 0, StorageSize(a.type));
  if (a.text) {
    a.text->StoreInto(*static_cast<PString<255>*>(storage));
  } else {
    StoreNumber(a.type, storage, a.number->eval(*a.number));
  }
  list_.refs[i] = storage;
}

double TextComparison::Invoke() {
  const std::string& a = left_.Evaluate();
  const std::string& b = right_.Evaluate();
  return Compare(relation_, std::strcmp(a.c_str(), b.c_str()), 0) ? 1 : 0;
}

}  // namespace vortan
