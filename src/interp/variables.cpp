// Declaration blocks, the assignment statement and the storing of values into variables.
#include "base/textfile.h"
#include "interp/expression_syntax.h"
#include "interp/interpreter.h"

namespace vortan {

// ("GLOBAL" | "LOCAL" | "VAR") { name ":" type [ "=" initial-value ] [ ";" ] } "ENDVAR"
void ScriptInterpreter::Declare(int16_t scope) {
  while (!NextIs(kTokEndvar)) {
    NextToken();
    if (Token == kTokLocalVar || Token == kTokGlobalVar) {
      if (variables.FindVariable(scope, TokenText)) Raise(Error::kDuplicateSymbol, TokenText);
    } else if (Token != kTokUnknown) {
      Raise(Error::kEndVarExpected);
    }
    const std::string name(TokenText);
    ExpectToken(kTokColon, ":");
    if (NextIs(kTokArray)) continue;  // arrays are not supported: the next round rejects ARRAY
    NextToken();
    const int16_t type = TypeOfKeyword(Token);
    if (type == kNone) Raise(Error::kUnknownType);
    void* storage = NewScopedStorage(scope, type);
    if (NextIs(kTokEqual)) {
      NextToken();
      EvaluateInto(type, storage);
    }
    StoreVariable(scope, name, type, storage);
    if (scope != -1 && CurrentFrame) CurrentFrame->locals.StoreName(name);
    SkipIf(kTokSemicolon);
  }
  NextToken();
}

void* ScriptInterpreter::NewScopedStorage(int16_t scope, int type) {
  if (scope == -1 || !CurrentFrame) return globalStorage_.Add(type);
  return CurrentFrame->storage.Add(type);
}

void ScriptInterpreter::StoreVariable(int16_t scope, std::string_view name, int16_t type, void* storage) {
  VariableRecord& r = variables.current;
  r = VariableRecord{};
  r.scope = scope;
  r.varName.Set(name);
  r.varType = type;
  r.valuePtr = storage;
  variables.Store();
}

// Evaluates the next expression by the receiving type and stores it with the assignment
// conversion. A TEXT variable receives a file name.
void ScriptInterpreter::EvaluateInto(int16_t type, void* storage) {
  switch (type) {
    case kPointer:
      *static_cast<uint32_t*>(storage) = EvalPointer();
      break;
    case kBoolean:
      *static_cast<uint8_t*>(storage) = EvalBoolean() ? 1 : 0;
      break;
    case kText:
      AsTextFile(storage).Assign(EvalText());
      break;
    case kChar:
      StoreText(kChar, storage, OneCharacter(EvalText()));
      break;
    case kString:
    case kPChar: {
      PooledText buffer(textPool_);
      int16_t next;
      EvalTextInto(*buffer.text, next);
      StoreText(type, storage, *buffer.text);
      break;
    }
    default:
      StoreNumber(type, storage, EvalNumeric());
      break;
  }
}

std::string ScriptInterpreter::OneCharacter(std::string text) {
  if (text.size() != 1) Raise(Error::kCharExpressionExpected);
  return text;
}

// variable ":=" expression [";"]
void ScriptInterpreter::RunAssignment() {
  const VarRef target = CurrentVariable();
  ExpectToken(kTokAssign, ":=");
  if (target.type == kText) Raise(Error::kFileVariableExpected);
  if (AssignValue(target) == kTokSemicolon) NextToken();
}

// The expression may read other variables, so the target is looked up again to store.
// Returns the token after the value, which the evaluators have looked at already.
int16_t ScriptInterpreter::AssignValue(const VarRef& target) {
  int16_t next;
  switch (target.type) {
    case kPointer: {
      const uint32_t p = EvalPointer();
      *static_cast<uint32_t*>(FindStorage(target)) = p;
      return PeekToken();
    }
    case kBoolean: {
      const bool b = EvalOrLevel(next);
      *static_cast<uint8_t*>(FindStorage(target)) = b ? 1 : 0;
      return next;
    }
    case kString:
    case kPChar:
    case kChar: {
      PooledText buffer(textPool_);
      EvalTextInto(*buffer.text, next);
      if (target.type == kChar && buffer.text->size() != 1) Raise(Error::kCharExpressionExpected);
      StoreText(target.type, FindStorage(target), *buffer.text);
      return next;
    }
    default: {
      const double v = EvalSum(next);
      StoreNumber(target.type, FindStorage(target), v);
      return next;
    }
  }
}

// The variable whose name was just read, as the evaluators keep it.
VarRef ScriptInterpreter::CurrentVariable() const {
  const VariableRecord& r = variables.current;
  return VarRef{r.scope, r.varType, r.valuePtr, r.varName, variables.Generation()};
}

// Its storage, looked up again only when "VAR" has changed since the name was read.
void* ScriptInterpreter::FindStorage(const VarRef& v) {
  if (v.generation == variables.Generation()) return v.storage;
  return variables.FindVariable(v.scope, v.name.View()) ? variables.current.valuePtr : v.storage;
}

}  // namespace vortan
