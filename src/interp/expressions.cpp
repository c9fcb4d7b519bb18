// Four evaluators, one per value kind, read their expression straight from the tokens.
// Which one runs is decided by the caller; where any kind may stand, the next token decides.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/decimal_text.h"
#include "interp/interpreter.h"
#include "interp/relations.h"

namespace vortan {

double PowerOf(double a, double b) {
  if (a == 0) return b == 0 ? 1.0 : 0.0;
  double r = CheckRange(std::exp(b * std::log(std::fabs(a))));
  return a < 0 ? -r : r;
}

// A literal too small for any REAL keeps its nearest double here and becomes zero only
// where it is stored; one beyond the REAL range is no number.
bool ParseNumberLiteral(std::string_view text, double& value) {
  const DecimalReading reading = ReadDecimal(text, {.sign = false});
  value = reading.value;
  return reading.IsNumber() && std::isfinite(value) && std::fabs(value) < 0x1p127;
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

double ScriptInterpreter::EvalNumeric() {
  int16_t next;
  return EvalSum(next);
}

// Each level hands the token after its last operand to the level above (next), so that the
// operator after an operand is looked at once, not once per level.
double ScriptInterpreter::EvalSum(int16_t& next) {
  double v;
  if (EvalShape(v, next)) return v;
  v = EvalTerm(next);
  while (next == kTokPlus || next == kTokMinus) {
    const int16_t op = next;
    NextToken();
    const double r = EvalTerm(next);
    v = CheckRange(op == kTokPlus ? v + r : v - r);
  }
  return v;
}

double ScriptInterpreter::EvalTerm(int16_t& next) {
  double v = EvalPower(next);
  while (next == kTokStar || next == kTokSlash || next == kTokPercent) {
    const int16_t op = next;
    NextToken();
    v = ApplyTermOperator(op, v, EvalPower(next));
  }
  return v;
}

double ScriptInterpreter::ApplyTermOperator(int16_t op, double left, double right) {
  if (op == kTokStar) return CheckRange(left * right);
  if (op == kTokSlash) {
    if (right == 0) RunTimeError(RunTimeFault::kDivisionByZero);
    return CheckRange(left / right);
  }
  // "%": both sides truncated to 32 bits, the right one first; the sign is the left one's.
  const int64_t divisor = TruncToLongint(right);
  const int64_t dividend = TruncToLongint(left);
  if (divisor == 0) RunTimeError(RunTimeFault::kDivisionByZero);
  return static_cast<double>(dividend % divisor);
}

// At most one POWER per power level: a POWER b POWER c stops after the first.
double ScriptInterpreter::EvalPower(int16_t& next) {
  double v = EvalSigned();
  next = PeekToken();
  if (next == kTokPower) {
    NextToken();
    v = PowerOf(v, EvalSigned());
    next = PeekToken();
  }
  return v;
}

double ScriptInterpreter::EvalSigned() {
  const int16_t t = PeekToken();
  if (t != kTokPlus && t != kTokMinus) return t == kTokLParen ? EvalFactor() : EvalNumericPrimary();
  NextToken();
  const double v = EvalFactor();
  return (t == kTokMinus && v != 0) ? -v : v;
}

double ScriptInterpreter::EvalFactor() {
  if (PeekToken() != kTokLParen) return EvalNumericPrimary();
  NextToken();
  int16_t next;
  const double v = EvalSum(next);
  NextToken();
  if (Token != kTokRParen) Raise(Error::kRightParenExpected);
  return v;
}

double ScriptInterpreter::EvalNumericPrimary() {
  NextToken();
  switch (Token) {
    case kTokLocalVar:
    case kTokGlobalVar: {
      const VariableRecord& r = variables.current;
      if (!IsNumericType(r.varType)) Raise(Error::kNumericVariableExpected);
      return ReadNumber(r.varType, r.valuePtr);
    }
    case kTokReal:
    case kTokIntegerLit:
      return LiteralValue();
    case kTokRoutine: {
      RoutineRecord routine = routines.current;
      EnsureHeader(routine);
      if (!IsNumericType(routine.resultType)) Raise(Error::kNumericFunctionExpected);
      CallRoutine(routine);
      return NumericResultOf(routine.resultType);
    }
    default:
      Raise(Error::kNumericExpressionExpected);
  }
}

// The value of the number literal just read, converted the first time it is used.
double ScriptInterpreter::LiteralValue() {
  double value;
  const bool valid = lastLexeme_ ? LiteralOf(*lastLexeme_, value) : ParseNumberLiteral(TokenText, value);
  if (!valid) Raise(Error::kNumericExpressionExpected);
  return value;
}

// ---- Text ----

std::string ScriptInterpreter::EvalText() {
  int16_t next;
  return EvalText(next);
}

// A text lives in one heap block of at most 64 KiB; a longer one is the heap-overflow error.
// The operands are appended to the text as they are read.
std::string ScriptInterpreter::EvalText(int16_t& next) {
  std::string s;
  EvalTextInto(s, next);
  return s;
}

// The same into a text the caller keeps (emptied first), so that its room is used again.
void ScriptInterpreter::EvalTextInto(std::string& s, int16_t& next) {
  constexpr size_t kMaxTextLength = 65535;
  s.clear();
  AppendTextPrimary(s);
  while ((next = PeekToken()) == kTokPlus) {
    NextToken();
    AppendTextPrimary(s);
    if (s.size() > kMaxTextLength) RunTimeError(RunTimeFault::kOutOfMemory);
  }
}

// Text values are null-terminated: a character with code 0 ends the text.
void ScriptInterpreter::AppendTextPrimary(std::string& out) {
  const size_t start = out.size();
  AppendTextOperand(out);
  if (size_t nul = out.find('\0', start); nul != std::string::npos) out.resize(nul);
}

void ScriptInterpreter::AppendTextOperand(std::string& out) {
  NextToken();
  switch (Token) {
    case kTokString:
      out.append(TokenText);
      return;
    case kTokLocalVar:
    case kTokGlobalVar:
      AppendTextOfVariable(CurrentVariable(), out);
      return;
    case kTokRoutine: {
      RoutineRecord routine = routines.current;
      EnsureHeader(routine);
      if (!IsTextType(routine.resultType)) Raise(Error::kStringFunctionExpected);
      CallRoutine(routine);
      AppendTextResult(routine.resultType, out);
      return;
    }
    default:
      Raise(Error::kStringExpressionExpected);
  }
}

// A STRING variable may be indexed: position 0 is the length byte. An index outside the
// storage gives the character with code 0.
void ScriptInterpreter::AppendTextOfVariable(const VarRef& v, std::string& out) {
  if (!IsTextType(v.type)) Raise(Error::kStringVariableExpected);
  if (v.type != kString || PeekToken() != kTokLBracket) {
    AppendText(v.type, v.storage, out);
    return;
  }
  NextToken();
  const int32_t index = TruncToLongint(EvalNumeric());
  ExpectToken(kTokRBracket, "]");
  const auto* bytes = static_cast<const uint8_t*>(v.storage);
  out.push_back((index >= 0 && index <= 255) ? static_cast<char>(bytes[index]) : '\0');
}

// ---- Boolean ----

bool ScriptInterpreter::EvalBoolean() {
  int16_t next;
  return EvalOrLevel(next);
}

// As with numbers, each level hands up the token after its last operand (next).
// One "=" or "<>" between booleans may follow the ORs; nothing of this level is read after it.
bool ScriptInterpreter::EvalOrLevel(int16_t& next) {
  if (bool known; EvalConditionShape(known, next)) return known;
  const bool left = EvalOrChain(next);
  if (next != kTokEqual && next != kTokNotEqual) return left;
  const int16_t op = next;
  NextToken();
  const bool right = EvalOrChain(next);
  return op == kTokEqual ? left == right : left != right;
}

// Every operand is evaluated: there is no short-circuit.
bool ScriptInterpreter::EvalOrChain(int16_t& next) {
  bool v = EvalXorLevel(next);
  while (next == kTokOr) {
    NextToken();
    const bool r = EvalXorLevel(next);
    v = v || r;
  }
  return v;
}

bool ScriptInterpreter::EvalXorLevel(int16_t& next) {
  bool v = EvalAndLevel(next);
  while (next == kTokXor) {
    NextToken();
    v = v != EvalAndLevel(next);
  }
  return v;
}

bool ScriptInterpreter::EvalAndLevel(int16_t& next) {
  bool v = EvalNotLevel(next);
  while (next == kTokAnd) {
    NextToken();
    const bool r = EvalNotLevel(next);
    v = v && r;
  }
  return v;
}

bool ScriptInterpreter::EvalNotLevel(int16_t& next) {
  if (PeekToken() != kTokNot) return EvalAtom(next);
  NextToken();
  return !EvalAtom(next);
}

bool ScriptInterpreter::EvalAtom(int16_t& next) {
  if (PeekToken() != kTokLParen) return EvalRelationOrPrimary(next);
  NextToken();
  const bool v = EvalOrLevel(next);
  ExpectToken(kTokRParen, ")");
  next = PeekToken();
  return v;
}

int16_t ScriptInterpreter::ReadRelation(bool pointers) {
  NextToken();
  const int16_t op = Token;
  if (!IsRelation(op) || (pointers && op != kTokEqual && op != kTokNotEqual)) Raise(Error::kOperatorExpected);
  return op;
}

bool ScriptInterpreter::EvalRelationOrPrimary(int16_t& next) {
  if (IsNumericAhead()) {
    const double a = RoundToFloat48(EvalSum(next));
    const int16_t op = ReadRelation(false);
    const double b = RoundToFloat48(EvalSum(next));
    return Compare(op, a, b);
  }
  if (IsTextAhead()) {
    const std::string a = EvalText(next);
    const int16_t op = ReadRelation(false);
    const std::string b = EvalText(next);
    return Compare(op, std::strcmp(a.c_str(), b.c_str()), 0);
  }
  bool v;
  if (IsPointerAhead()) {
    const uint32_t a = EvalPointer();
    const int16_t op = ReadRelation(true);
    const uint32_t b = EvalPointer();
    v = Compare(op, a, b);
  } else {
    v = EvalBooleanPrimary();
  }
  next = PeekToken();
  return v;
}

bool ScriptInterpreter::EvalBooleanPrimary() {
  NextToken();
  switch (Token) {
    case kTokLocalVar:
    case kTokGlobalVar: {
      const VariableRecord& r = variables.current;
      if (r.varType != kBoolean) Raise(Error::kBooleanVariableExpected);
      return *static_cast<const uint8_t*>(r.valuePtr) != 0;
    }
    case kTokRoutine: {
      RoutineRecord routine = routines.current;
      EnsureHeader(routine);
      if (routine.resultType != kBoolean) Raise(Error::kBooleanFunctionExpected);
      CallRoutine(routine);
      return ResultArea.boolean;
    }
    case kTokTrue: return true;
    case kTokFalse: return false;
    default: Raise(Error::kBooleanExpressionExpected);
  }
}

// ---- Pointer ----

uint32_t ScriptInterpreter::EvalPointer() {
  NextToken();
  switch (Token) {
    case kTokLocalVar:
    case kTokGlobalVar: {
      const VariableRecord& r = variables.current;
      if (r.varType != kPointer) Raise(Error::kPointerVariableExpected);
      return *static_cast<const uint32_t*>(r.valuePtr);
    }
    case kTokRoutine: {
      RoutineRecord routine = routines.current;
      EnsureHeader(routine);
      if (routine.resultType != kPointer) Raise(Error::kPointerFunctionExpected);
      CallRoutine(routine);
      return ResultArea.pointer;
    }
    case kTokNil: return 0;
    default: Raise(Error::kPointerExpressionExpected);
  }
}

}  // namespace vortan
