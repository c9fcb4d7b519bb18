// Four evaluators, one per value kind, read their expression straight from the tokens.
// Which one runs is decided by the caller; where any kind may stand, the next token decides.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "interp/interpreter.h"

namespace vortan {

namespace {

bool IsRelation(int16_t t) {
  return t == kTokEqual || t == kTokNotEqual || t == kTokLess || t == kTokGreater ||
         t == kTokLessEq || t == kTokGreaterEq;
}

template <class T>
bool Compare(int16_t op, const T& a, const T& b) {
  switch (op) {
    case kTokEqual: return a == b;
    case kTokNotEqual: return a != b;
    case kTokLess: return a < b;
    case kTokGreater: return a > b;
    case kTokLessEq: return a <= b;
    default: return a >= b;
  }
}

double Power(double a, double b) {
  if (a == 0) return b == 0 ? 1.0 : 0.0;
  double r = CheckRange(std::exp(b * std::log(std::fabs(a))));
  return a < 0 ? -r : r;
}

// Numeric literals use the standard decimal conversion; a text it does not take fully is rejected.
bool ParseLiteral(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value) && std::fabs(value) < 0x1p127;
}

}  // namespace

VarRef ScriptInterpreter::CurrentVariable() const {
  const VariableRecord& r = variables.current;
  return VarRef{r.scope, r.varType, r.valuePtr, r.varName};
}

void* ScriptInterpreter::FindStorage(const VarRef& v) {
  return variables.FindVariable(v.scope, v.name.View()) ? variables.current.valuePtr : v.storage;
}

// The result type of the routine just read or peeked at, its header parsed first if need be.
int16_t ScriptInterpreter::AheadResultType() {
  RoutineRecord routine = routines.current;
  EnsureHeader(routine);
  return routine.resultType;
}

// ---- Lookahead ----

bool ScriptInterpreter::IsNumericAhead() {
  switch (PeekToken()) {
    case kTokReal: case kTokIntegerLit: case kTokLParen: case kTokPlus: case kTokMinus: return true;
    case kTokLocalVar: case kTokGlobalVar: return IsNumericType(variables.current.varType);
    case kTokRoutine: return IsNumericType(AheadResultType());
    default: return false;
  }
}

bool ScriptInterpreter::IsTextAhead() {
  switch (PeekToken()) {
    case kTokString: return true;
    case kTokLocalVar: case kTokGlobalVar: return IsTextType(variables.current.varType);
    case kTokRoutine: return IsTextType(AheadResultType());
    default: return false;
  }
}

bool ScriptInterpreter::IsPointerAhead() {
  switch (PeekToken()) {
    case kTokNil: return true;
    case kTokLocalVar: case kTokGlobalVar: return variables.current.varType == kPointer;
    case kTokRoutine: return AheadResultType() == kPointer;
    default: return false;
  }
}

// ---- Numeric ----

double ScriptInterpreter::EvalNumeric() { return EvalSum(); }

double ScriptInterpreter::EvalSum() {
  double v = EvalTerm();
  for (;;) {
    const int16_t op = PeekToken();
    if (op != kTokPlus && op != kTokMinus) return v;
    NextToken();
    const double r = EvalTerm();
    v = CheckRange(op == kTokPlus ? v + r : v - r);
  }
}

double ScriptInterpreter::EvalTerm() {
  double v = EvalPower();
  for (;;) {
    const int16_t op = PeekToken();
    if (op != kTokStar && op != kTokSlash && op != kTokPercent) return v;
    NextToken();
    const double r = EvalPower();
    if (op == kTokStar) {
      v = CheckRange(v * r);
    } else if (op == kTokSlash) {
      if (r == 0) RunTimeError(200);
      v = CheckRange(v / r);
    } else {
      const int64_t right = TruncToLongint(r);
      const int64_t left = TruncToLongint(v);
      if (right == 0) RunTimeError(200);
      v = static_cast<double>(left % right);
    }
  }
}

double ScriptInterpreter::EvalPower() {
  double v = EvalSigned();
  if (PeekToken() == kTokPower) {
    NextToken();
    v = Power(v, EvalSigned());
  }
  return v;
}

double ScriptInterpreter::EvalSigned() {
  const int16_t t = PeekToken();
  if (t == kTokPlus || t == kTokMinus) NextToken();
  const double v = EvalFactor();
  return (t == kTokMinus && v != 0) ? -v : v;
}

double ScriptInterpreter::EvalFactor() {
  if (PeekToken() != kTokLParen) return EvalNumericPrimary();
  NextToken();
  const double v = EvalSum();
  NextToken();
  if (Token != kTokRParen) Raise(11);
  return v;
}

double ScriptInterpreter::EvalNumericPrimary() {
  NextToken();
  switch (Token) {
    case kTokLocalVar:
    case kTokGlobalVar: {
      const VariableRecord& r = variables.current;
      if (!IsNumericType(r.varType)) Raise(12);
      return ReadNumber(r.varType, r.valuePtr);
    }
    case kTokReal:
    case kTokIntegerLit:
      return LiteralValue();
    case kTokRoutine: {
      RoutineRecord routine = routines.current;
      EnsureHeader(routine);
      if (!IsNumericType(routine.resultType)) Raise(14);
      CallRoutine(routine);
      return NumericResult(routine.resultType);
    }
    default:
      Raise(13);
  }
}

// The value of the number literal just read, converted the first time it is used.
double ScriptInterpreter::LiteralValue() {
  Lexeme* lexeme = lastLexeme_;
  if (!lexeme) {
    double value;
    if (!ParseLiteral(std::string(TokenText), value)) Raise(13);
    return value;
  }
  if (!lexeme->numberConverted) {
    lexeme->numberValid = ParseLiteral(lexeme->text, lexeme->number);
    lexeme->numberConverted = true;
  }
  if (!lexeme->numberValid) Raise(13);
  return lexeme->number;
}

double ScriptInterpreter::NumericResult(int16_t type) {
  switch (type) {
    case kReal: return ResultArea.real.ToDouble();
    case kInteger: return ResultArea.integer;
    case kWord: return ResultArea.word;
    case kByte: return ResultArea.byte;
    default: return ResultArea.longint;
  }
}

// ---- Text ----

std::string ScriptInterpreter::EvalText() {
  std::string s = EvalTextPrimary();
  while (PeekToken() == kTokPlus) {
    NextToken();
    s += EvalTextPrimary();
  }
  return s;
}

// Text values are null-terminated: a character with code 0 ends the text.
std::string ScriptInterpreter::EvalTextPrimary() {
  std::string text = TextOperand();
  if (size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return text;
}

std::string ScriptInterpreter::TextOperand() {
  NextToken();
  switch (Token) {
    case kTokString:
      return std::string(TokenText);
    case kTokLocalVar:
    case kTokGlobalVar:
      return TextOfVariable(CurrentVariable());
    case kTokRoutine: {
      RoutineRecord routine = routines.current;
      EnsureHeader(routine);
      if (!IsTextType(routine.resultType)) Raise(24);
      CallRoutine(routine);
      return TextResult(routine.resultType);
    }
    default:
      Raise(18);
  }
}

// A STRING variable may be indexed: position 0 is the length byte. An index outside the
// storage gives the character with code 0.
std::string ScriptInterpreter::TextOfVariable(const VarRef& v) {
  if (!IsTextType(v.type)) Raise(23);
  if (v.type != kString || PeekToken() != kTokLBracket) return ReadText(v.type, v.storage);
  NextToken();
  const int32_t index = TruncToLongint(EvalNumeric());
  ExpectToken(kTokRBracket, "]");
  const auto* bytes = static_cast<const uint8_t*>(v.storage);
  const char c = (index >= 0 && index <= 255) ? static_cast<char>(bytes[index]) : '\0';
  return std::string(1, c);
}

std::string ScriptInterpreter::TextResult(int16_t type) {
  switch (type) {
    case kString: return ResultArea.string.Str();
    case kPChar: return ResultArea.pchar;
    default: return std::string(1, ResultArea.ch);
  }
}

// ---- Boolean ----

bool ScriptInterpreter::EvalBoolean() { return EvalOrLevel(); }

bool ScriptInterpreter::EvalOrChain() {
  bool v = EvalXorLevel();
  while (PeekToken() == kTokOr) {
    NextToken();
    const bool r = EvalXorLevel();
    v = v || r;
  }
  return v;
}

// One "=" or "<>" between booleans may follow the ORs; nothing of this level is read after it.
bool ScriptInterpreter::EvalOrLevel() {
  const bool left = EvalOrChain();
  const int16_t op = PeekToken();
  if (op != kTokEqual && op != kTokNotEqual) return left;
  NextToken();
  const bool right = EvalOrChain();
  return op == kTokEqual ? left == right : left != right;
}

bool ScriptInterpreter::EvalXorLevel() {
  bool v = EvalAndLevel();
  while (PeekToken() == kTokXor) {
    NextToken();
    v = v != EvalAndLevel();
  }
  return v;
}

bool ScriptInterpreter::EvalAndLevel() {
  bool v = EvalNotLevel();
  while (PeekToken() == kTokAnd) {
    NextToken();
    const bool r = EvalNotLevel();
    v = v && r;
  }
  return v;
}

bool ScriptInterpreter::EvalNotLevel() {
  if (PeekToken() != kTokNot) return EvalAtom();
  NextToken();
  return !EvalAtom();
}

bool ScriptInterpreter::EvalAtom() {
  if (PeekToken() != kTokLParen) return EvalRelationOrPrimary();
  NextToken();
  const bool v = EvalOrLevel();
  ExpectToken(kTokRParen, ")");
  return v;
}

int16_t ScriptInterpreter::ReadRelation(bool pointers) {
  NextToken();
  const int16_t op = Token;
  if (!IsRelation(op) || (pointers && op != kTokEqual && op != kTokNotEqual)) Raise(28);
  return op;
}

bool ScriptInterpreter::EvalRelationOrPrimary() {
  if (IsNumericAhead()) {
    const double a = RoundToFloat48(EvalNumeric());
    const int16_t op = ReadRelation(false);
    const double b = RoundToFloat48(EvalNumeric());
    return Compare(op, a, b);
  }
  if (IsTextAhead()) {
    const std::string a = EvalText();
    const int16_t op = ReadRelation(false);
    const std::string b = EvalText();
    return Compare(op, std::strcmp(a.c_str(), b.c_str()), 0);
  }
  if (IsPointerAhead()) {
    const uint32_t a = EvalPointer();
    const int16_t op = ReadRelation(true);
    const uint32_t b = EvalPointer();
    return Compare(op, a, b);
  }
  return EvalBooleanPrimary();
}

bool ScriptInterpreter::EvalBooleanPrimary() {
  NextToken();
  switch (Token) {
    case kTokLocalVar:
    case kTokGlobalVar: {
      const VariableRecord& r = variables.current;
      if (r.varType != kBoolean) Raise(30);
      return *static_cast<const uint8_t*>(r.valuePtr) != 0;
    }
    case kTokRoutine: {
      RoutineRecord routine = routines.current;
      EnsureHeader(routine);
      if (routine.resultType != kBoolean) Raise(29);
      CallRoutine(routine);
      return ResultArea.boolean;
    }
    case kTokTrue: return true;
    case kTokFalse: return false;
    default: Raise(19);
  }
}

// ---- Pointer ----

uint32_t ScriptInterpreter::EvalPointer() {
  NextToken();
  switch (Token) {
    case kTokLocalVar:
    case kTokGlobalVar: {
      const VariableRecord& r = variables.current;
      if (r.varType != kPointer) Raise(43);
      return *static_cast<const uint32_t*>(r.valuePtr);
    }
    case kTokRoutine: {
      RoutineRecord routine = routines.current;
      EnsureHeader(routine);
      if (routine.resultType != kPointer) Raise(44);
      CallRoutine(routine);
      return ResultArea.pointer;
    }
    case kTokNil: return 0;
    default: Raise(17);
  }
}

}  // namespace vortan
