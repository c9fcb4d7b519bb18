// The grammar of the evaluators, level for level: a sum of terms of powers of signed factors;
// texts joined by "+"; booleans as ORs of XORs of ANDs of NOTs of atoms, with one "=" or "<>"
// after the ORs; pointers compared with "=" or "<>". The kind of an operand where any kind may
// stand is decided by its first token alone, as the evaluators decide it.
#include "interp/expression_syntax.h"

#include "base/type_codes.h"
#include "interp/interpreter.h"
#include "interp/relations.h"
#include "interp/tokens.h"

namespace vortan {

namespace {

// Thrown inside the reader only, and caught where a reading ends.
struct StopReading {};

// Only these codes can name something, so only they are sent to the classifier; Meaning gives
// every other token WordRole::kNothing without asking it.
bool IsWord(int16_t code) {
  return code == kTokLocalVar || code == kTokGlobalVar || code == kTokRoutine || code == kTokUnknown;
}

}  // namespace

// The one place where a stop of the reader is caught: the browser build lets exceptions be
// caught only in the functions it names, and names this one.
bool CatchReadingStop(const std::function<void()>& reading) {
  // Only StopReading is caught here, and any other exception passes through to the caller. The
  // result is true when the reading ran to its end and false when a stop left it.
  try {
    reading();
    return true;
  } catch (const StopReading&) {
    return false;
  }
}

namespace {

// A recursive-descent reader that builds a SyntaxNode tree from the cursor's tokens. On the first
// fault or word it cannot classify, it records which one in fault_ or unknown_ and throws
// StopReading, which Guarded catches. The cursor is not moved back, so after a stop it stays
// wherever the failing token left it.
class ExpressionReader {
 public:
  ExpressionReader(SyntaxCursor& cursor, const WordClassifier& classify) : cursor_(cursor), classify_(classify) {}

  ExpressionReading Read(ExpressionKind kind) {
    return Guarded([&] { return Value(kind); });
  }

  ExpressionReading ReadArguments(const SyntaxToken& name, const WordMeaning& routine) {
    return Guarded([&] {
      SyntaxNode call = Node(NodeForm::kCall, ResultKind(routine.type), name);
      call.text = std::string(name.text);
      Arguments(routine, call);
      return call;
    });
  }

  // It only peeks, so the cursor stays put. A number or a text is the only answer it gives: a
  // boolean or pointer start gives nullopt. An unknown word stops the reading from inside Meaning.
  std::optional<ExpressionKind> KindAhead() {
    if (NumericAhead()) return ExpressionKind::kNumber;
    if (TextAhead()) return ExpressionKind::kText;
    return std::nullopt;
  }

  bool stoppedAtUnknown() const { return unknown_.has_value(); }

 private:
  template <typename Reading>
  ExpressionReading Guarded(Reading reading) {
    ExpressionReading result;
    // The tree is assigned only when the reading ends normally; after a stop, the result carries
    // whichever of the fault or the unknown word was recorded.
    if (!CatchReadingStop([&] { result.tree = reading(); })) {
      result.fault = fault_;
      result.unknownWord = unknown_;
    }
    return result;
  }

  // ---- Tokens and words ----

  SyntaxToken Peek() { return cursor_.Peek(); }

  SyntaxToken Next() {
    SyntaxToken t = cursor_.Peek();
    cursor_.Advance();
    return t;
  }

  // What the word names; the reader stops at a word that cannot be told.
  WordMeaning Meaning(const SyntaxToken& t) {
    // Literals, operators and keywords are not words, so they come back as kNothing, with type 0
    // and no parameters.
    if (!IsWord(t.code)) return WordMeaning{WordRole::kNothing, 0, {}};
    WordMeaning m = classify_(t);
    if (m.role == WordRole::kUnknown) {
      unknown_ = t;
      throw StopReading{};
    }
    return m;
  }

  // The message is formatted now, at the token's line and column. For example, code 22 with extra
  // ")" gives ") Expected.".
  [[noreturn]] void Fault(Error error, const SyntaxToken& at, std::string_view extra = {}) {
    fault_ = SyntaxFault{error, std::string(extra), at.line, at.column, ErrorMessage(error, extra)};
    throw StopReading{};
  }

  void Expect(int16_t code, std::string_view text) {
    // The token is consumed even when it is wrong, and the fault reports the token that was found,
    // with the expected text as the extra.
    const SyntaxToken t = Next();
    if (t.code != code) Fault(Error::kTokenExpected, t, text);
  }

  void SkipIf(int16_t code) {
    if (Peek().code == code) Next();
  }

  static SyntaxNode Node(NodeForm form, ExpressionKind kind, const SyntaxToken& at) {
    SyntaxNode n;
    n.form = form;
    n.kind = kind;
    n.line = at.line;
    n.column = at.column;
    return n;
  }

  static SyntaxNode Joined(NodeForm form, int16_t op, const SyntaxToken& at, SyntaxNode left, SyntaxNode right) {
    // The joined node takes its left operand's kind; Relation then overrides that kind to boolean.
    SyntaxNode n = Node(form, left.kind, at);
    n.op = op;
    n.operands.push_back(std::move(left));
    n.operands.push_back(std::move(right));
    return n;
  }

  static ExpressionKind ResultKind(int16_t type) {
    // A type with no expression kind is read as a number.
    return ExpressionKindOfType(type).value_or(ExpressionKind::kNumber);
  }

  // ---- Lookahead ----

  bool NumericAhead() {
    const SyntaxToken t = Peek();
    switch (t.code) {
      // A leading "+", "-" or "(" counts as numeric here. In a boolean, though, Atom takes "("
      // before this check is reached.
      case kTokReal: case kTokIntegerLit: case kTokLParen: case kTokPlus: case kTokMinus: return true;
      default: break;
    }
    // Even during lookahead, an unknown word stops the whole reading.
    const WordMeaning m = Meaning(t);
    return m.role != WordRole::kNothing && IsNumericType(m.type);
  }

  bool TextAhead() {
    const SyntaxToken t = Peek();
    if (t.code == kTokString) return true;
    const WordMeaning m = Meaning(t);
    return m.role != WordRole::kNothing && IsTextType(m.type);
  }

  bool PointerAhead() {
    const SyntaxToken t = Peek();
    if (t.code == kTokNil) return true;
    const WordMeaning m = Meaning(t);
    return m.role != WordRole::kNothing && m.type == kPointer;
  }

  SyntaxNode Value(ExpressionKind kind) {
    switch (kind) {
      case ExpressionKind::kNumber: return Sum();
      case ExpressionKind::kText: return Text();
      case ExpressionKind::kBoolean: return OrLevel();
      // Every kind other than number, text and boolean is read as a pointer.
      default: return Pointer();
    }
  }

  SyntaxNode ValueOfType(int16_t type) {
    if (type == kText) return Text();  // a TEXT parameter receives a file name
    return Value(ResultKind(type));
  }

  // ---- Numbers ----

  SyntaxNode Sum() {
    SyntaxNode v = Term();
    // The chain is left-associative: "a - b - c" becomes (- (- a b) c).
    for (SyntaxToken op = Peek(); op.code == kTokPlus || op.code == kTokMinus; op = Peek()) {
      Next();
      v = Joined(NodeForm::kBinary, op.code, op, std::move(v), Term());
    }
    return v;
  }

  SyntaxNode Term() {
    SyntaxNode v = Power();
    // "*", "/" and "%" all share one level, above "+" and "-".
    for (SyntaxToken op = Peek(); op.code == kTokStar || op.code == kTokSlash || op.code == kTokPercent; op = Peek()) {
      Next();
      v = Joined(NodeForm::kBinary, op.code, op, std::move(v), Power());
    }
    return v;
  }

  // At most one POWER per level: a POWER b POWER c stops after the first.
  SyntaxNode Power() {
    SyntaxNode v = Signed();
    const SyntaxToken op = Peek();
    // POWER binds tighter than "*": "a * b POWER c" becomes (* a (POWER b c)). A second POWER is
    // not an operator at any level, so reading ends in front of it.
    if (op.code != kTokPower) return v;
    Next();
    return Joined(NodeForm::kBinary, op.code, op, std::move(v), Signed());
  }

  // At most one sign, and after it a factor: "- - 1" has no operand after its second sign.
  SyntaxNode Signed() {
    const SyntaxToken sign = Peek();
    if (sign.code != kTokPlus && sign.code != kTokMinus) return Factor();
    Next();
    SyntaxNode n = Node(NodeForm::kSign, ExpressionKind::kNumber, sign);
    n.op = sign.code;
    // The second sign of "- - 1" reaches NumericPrimary. As a non-word it is kNothing, so it
    // faults with kNumericExpressionExpected.
    n.operands.push_back(Factor());
    return n;
  }

  SyntaxNode Factor() {
    if (Peek().code != kTokLParen) return NumericPrimary();
    Next();
    // The parentheses hold a full Sum, so signs and lower-precedence operators are allowed inside
    // them.
    SyntaxNode v = Sum();
    const SyntaxToken close = Next();
    if (close.code != kTokRParen) Fault(Error::kRightParenExpected, close);
    return v;
  }

  SyntaxNode NumericPrimary() {
    const SyntaxToken t = Next();
    if (t.code == kTokReal || t.code == kTokIntegerLit) {
      double value;
      // The literal's value is only checked here; the node keeps the token's text, not the
      // converted number.
      if (!ParseNumberLiteral(t.text, value)) Fault(Error::kNumericExpressionExpected, t);
      return Literal(t, ExpressionKind::kNumber);
    }
    const WordMeaning m = Meaning(t);
    if (m.role == WordRole::kVariable) {
      if (!IsNumericType(m.type)) Fault(Error::kNumericVariableExpected, t);
      return Variable(t, ExpressionKind::kNumber);
    }
    if (m.role == WordRole::kRoutine) {
      if (!IsNumericType(m.type)) Fault(Error::kNumericFunctionExpected, t);
      return Call(t, m);
    }
    // Fault throws, so control never falls off the end of this function.
    Fault(Error::kNumericExpressionExpected, t);
  }

  // ---- Texts ----

  SyntaxNode Text() {
    SyntaxNode v = TextOperand();
    // "+" is the only operator for texts; a "-" after a text ends the reading.
    for (SyntaxToken op = Peek(); op.code == kTokPlus; op = Peek()) {
      Next();
      v = Joined(NodeForm::kBinary, op.code, op, std::move(v), TextOperand());
    }
    return v;
  }

  SyntaxNode TextOperand() {
    const SyntaxToken t = Next();
    if (t.code == kTokString) return Literal(t, ExpressionKind::kText);
    const WordMeaning m = Meaning(t);
    if (m.role == WordRole::kVariable) {
      if (!IsTextType(m.type)) Fault(Error::kStringVariableExpected, t);
      SyntaxNode v = Variable(t, ExpressionKind::kText);
      // Only a kString variable followed by "[" is indexed. The node's operands are the variable
      // and a Sum, so "s[i + 1]" becomes (s[(+ i 1)]).
      if (m.type != kString || Peek().code != kTokLBracket) return v;
      const SyntaxToken bracket = Next();
      SyntaxNode index = Node(NodeForm::kIndex, ExpressionKind::kText, bracket);
      index.operands.push_back(std::move(v));
      index.operands.push_back(Sum());
      Expect(kTokRBracket, "]");
      return index;
    }
    if (m.role == WordRole::kRoutine) {
      if (!IsTextType(m.type)) Fault(Error::kStringFunctionExpected, t);
      return Call(t, m);
    }
    Fault(Error::kStringExpressionExpected, t);
  }

  // ---- Booleans ----

  // One "=" or "<>" may follow the ORs; nothing of this level is read after its right side.
  SyntaxNode OrLevel() {
    SyntaxNode left = OrChain();
    const SyntaxToken op = Peek();
    if (op.code != kTokEqual && op.code != kTokNotEqual) return left;
    Next();
    // Both sides are OrChains, so "a = b = c" stops after b.
    return Joined(NodeForm::kBinary, op.code, op, std::move(left), OrChain());
  }

  // From the way these three chain, AND binds tightest, then XOR, then OR: "a OR b AND c" becomes
  // (OR a (AND b c)).
  SyntaxNode OrChain() { return Chain(kTokOr, &ExpressionReader::XorLevel); }
  SyntaxNode XorLevel() { return Chain(kTokXor, &ExpressionReader::AndLevel); }
  SyntaxNode AndLevel() { return Chain(kTokAnd, &ExpressionReader::NotLevel); }

  SyntaxNode Chain(int16_t code, SyntaxNode (ExpressionReader::*operand)()) {
    SyntaxNode v = (this->*operand)();
    for (SyntaxToken op = Peek(); op.code == code; op = Peek()) {
      Next();
      v = Joined(NodeForm::kBinary, code, op, std::move(v), (this->*operand)());
    }
    return v;
  }

  SyntaxNode NotLevel() {
    const SyntaxToken t = Peek();
    // Only one NOT is read, and its operand is an Atom. In "NOT NOT a", the second NOT matches no
    // lookahead, and BooleanPrimary faults with kBooleanExpressionExpected.
    if (t.code != kTokNot) return Atom();
    Next();
    SyntaxNode n = Node(NodeForm::kNot, ExpressionKind::kBoolean, t);
    n.operands.push_back(Atom());
    return n;
  }

  // A "(" here always opens a boolean: "(x + 1) > 2" has no relation inside its parentheses.
  SyntaxNode Atom() {
    // In "(x + 1) > 2", the inner x starts a numeric Relation. The next token after "x + 1" is
    // ")", which is not a relation, so the reading faults with kOperatorExpected.
    if (Peek().code != kTokLParen) return RelationOrPrimary();
    Next();
    SyntaxNode v = OrLevel();
    Expect(kTokRParen, ")");
    return v;
  }

  SyntaxNode RelationOrPrimary() {
    // The first token alone decides the kind. A numeric, text or pointer start must then be
    // followed by a relation: a bare "x" for a number variable faults.
    if (NumericAhead()) return Relation(&ExpressionReader::Sum, false);
    if (TextAhead()) return Relation(&ExpressionReader::Text, false);
    if (PointerAhead()) return Relation(&ExpressionReader::Pointer, true);
    return BooleanPrimary();
  }

  SyntaxNode Relation(SyntaxNode (ExpressionReader::*side)(), bool pointers) {
    SyntaxNode left = (this->*side)();
    // The operator is consumed before it is checked. Pointers accept only "=" and "<>".
    const SyntaxToken op = Next();
    if (!IsRelation(op.code) || (pointers && op.code != kTokEqual && op.code != kTokNotEqual))
      Fault(Error::kOperatorExpected, op);
    SyntaxNode n = Joined(NodeForm::kBinary, op.code, op, std::move(left), (this->*side)());
    n.kind = ExpressionKind::kBoolean;
    return n;
  }

  SyntaxNode BooleanPrimary() {
    const SyntaxToken t = Next();
    if (t.code == kTokTrue || t.code == kTokFalse) return Literal(t, ExpressionKind::kBoolean);
    const WordMeaning m = Meaning(t);
    if (m.role == WordRole::kVariable) {
      if (m.type != kBoolean) Fault(Error::kBooleanVariableExpected, t);
      return Variable(t, ExpressionKind::kBoolean);
    }
    if (m.role == WordRole::kRoutine) {
      if (m.type != kBoolean) Fault(Error::kBooleanFunctionExpected, t);
      return Call(t, m);
    }
    Fault(Error::kBooleanExpressionExpected, t);
  }

  // ---- Pointers ----

  SyntaxNode Pointer() {
    const SyntaxToken t = Next();
    // A pointer is NIL, a pointer variable or a pointer-typed routine; anything else faults with
    // the matching code.
    if (t.code == kTokNil) return Literal(t, ExpressionKind::kPointer);
    const WordMeaning m = Meaning(t);
    if (m.role == WordRole::kVariable) {
      if (m.type != kPointer) Fault(Error::kPointerVariableExpected, t);
      return Variable(t, ExpressionKind::kPointer);
    }
    if (m.role == WordRole::kRoutine) {
      if (m.type != kPointer) Fault(Error::kPointerFunctionExpected, t);
      return Call(t, m);
    }
    Fault(Error::kPointerExpressionExpected, t);
  }

  // ---- Operands ----

  static SyntaxNode Literal(const SyntaxToken& t, ExpressionKind kind) {
    SyntaxNode n = Node(NodeForm::kLiteral, kind, t);
    n.op = t.code;
    n.text = std::string(t.text);
    return n;
  }

  static SyntaxNode Variable(const SyntaxToken& t, ExpressionKind kind) {
    SyntaxNode n = Node(NodeForm::kVariable, kind, t);
    n.text = std::string(t.text);
    return n;
  }

  SyntaxNode Call(const SyntaxToken& name, const WordMeaning& routine) {
    SyntaxNode n = Node(NodeForm::kCall, ResultKind(routine.type), name);
    n.text = std::string(name.text);
    Arguments(routine, n);
    return n;
  }

  // "(" is read only when the routine takes arguments; each may be followed by a ",".
  void Arguments(const WordMeaning& routine, SyntaxNode& call) {
    // A routine declared without parameters reads no parentheses. In "f()", the "(" stays unread
    // and ends a numeric reading in front of it.
    if (routine.params.empty()) return;
    Expect(kTokLParen, "(");
    // One argument is read per declared parameter. An extra argument meets Expect(kTokRParen) and
    // faults with ") Expected.".
    for (const ParameterShape& p : routine.params) Argument(p, call);
    Expect(kTokRParen, ")");
  }

  void Argument(const ParameterShape& p, SyntaxNode& call) {
    switch (p.form) {
      case ArgumentForm::kValue:
        // A value argument is read by the parameter's type, and a kVariable argument must name a
        // variable of exactly the parameter's type.
        call.operands.push_back(ValueOfType(p.type));
        break;
      case ArgumentForm::kVariable:
        ReferencedVariable(Error::kVariableExpected, [&](int16_t type) { return type == p.type; }, call);
        break;
      case ArgumentForm::kFileVariable:
        FileVariable(call);
        // The last three forms return before the SkipIf below; the two-part forms skip the comma
        // between their own parts.
        return;
      case ArgumentForm::kFileToName:
        FileToName(call);
        return;
      case ArgumentForm::kNumberVariable:
        NumberAndAmount(call);
        return;
    }
    SkipIf(kTokComma);
  }

  // A variable whose type passes the test, else the error.
  template <typename TypeTest>
  void ReferencedVariable(Error error, TypeTest fits, SyntaxNode& call) {
    const SyntaxToken t = Next();
    const WordMeaning m = Meaning(t);
    // A routine or literal in this place faults with the given error, just as a variable of the
    // wrong type does.
    if (m.role != WordRole::kVariable || !fits(m.type)) Fault(error, t);
    call.operands.push_back(Variable(t, ResultKind(m.type)));
  }

  void FileVariable(SyntaxNode& call) {
    ReferencedVariable(Error::kFileVariableExpected, [](int16_t type) { return type == kText; }, call);
  }

  // assign: any variable is read; a TEXT one is wanted once the name has been evaluated.
  void FileToName(SyntaxNode& call) {
    const SyntaxToken t = Next();
    const WordMeaning m = Meaning(t);
    if (m.role != WordRole::kVariable) Fault(Error::kFileVariableExpected, t);
    // The name text is read before the type check, so a non-TEXT variable faults only after its
    // name expression has been read, but at the variable's own position.
    call.operands.push_back(Variable(t, ResultKind(m.type)));
    SkipIf(kTokComma);
    call.operands.push_back(Text());
    if (m.type != kText) Fault(Error::kFileVariableExpected, t);
  }

  // inc, dec: a number variable, an optional ",", and an amount when a number comes.
  void NumberAndAmount(SyntaxNode& call) {
    const SyntaxToken t = Next();
    const WordMeaning m = Meaning(t);
    if (m.role != WordRole::kVariable) Fault(Error::kVariableExpected, t);
    if (!IsNumericType(m.type)) Fault(Error::kNumericVariableExpected, t);
    call.operands.push_back(Variable(t, ExpressionKind::kNumber));
    SkipIf(kTokComma);
    // The amount is read only when NumericAhead sees a number: "inc(x)" gives one operand and
    // "inc(x, 2)" gives two.
    if (NumericAhead()) call.operands.push_back(Sum());
  }

  SyntaxCursor& cursor_;
  const WordClassifier& classify_;
  std::optional<SyntaxFault> fault_;
  std::optional<SyntaxToken> unknown_;
};

// Used only for printing; any code not listed prints as "?".
const char* OperatorText(int16_t op) {
  switch (op) {
    case kTokPlus: return "+";
    case kTokMinus: return "-";
    case kTokStar: return "*";
    case kTokSlash: return "/";
    case kTokPercent: return "%";
    case kTokPower: return "POWER";
    case kTokAnd: return "AND";
    case kTokOr: return "OR";
    case kTokXor: return "XOR";
    case kTokEqual: return "=";
    case kTokNotEqual: return "<>";
    case kTokLess: return "<";
    case kTokGreater: return ">";
    case kTokLessEq: return "<=";
    case kTokGreaterEq: return ">=";
    default: return "?";
  }
}

// String literals are quoted and TRUE, FALSE and NIL are upper-cased; numbers and variables print
// as their text.
std::string LeafText(const SyntaxNode& node) {
  if (node.form != NodeForm::kLiteral) return node.text;
  switch (node.op) {
    case kTokString: return "'" + node.text + "'";
    case kTokTrue: return "TRUE";
    case kTokFalse: return "FALSE";
    case kTokNil: return "NIL";
    default: return node.text;
  }
}

}  // namespace

// Each call uses a fresh reader, so no fault or unknown word carries over from an earlier reading.
ExpressionReading ReadExpression(ExpressionKind kind, SyntaxCursor& cursor, const WordClassifier& classify) {
  return ExpressionReader(cursor, classify).Read(kind);
}

ExpressionReading ReadCallArguments(const SyntaxToken& name, const WordMeaning& routine, SyntaxCursor& cursor,
                                    const WordClassifier& classify) {
  return ExpressionReader(cursor, classify).ReadArguments(name, routine);
}

std::optional<ExpressionKind> KindAhead(SyntaxCursor& cursor, const WordClassifier& classify, bool& unknown) {
  ExpressionReader reader(cursor, classify);
  std::optional<ExpressionKind> kind;
  // Since only Peek is used, the cursor does not move. unknown is set when an unknown word stopped
  // the lookahead, and kind is then empty.
  unknown = !CatchReadingStop([&] { kind = reader.KindAhead(); });
  return kind;
}

int16_t TypeOfKeyword(int16_t token) {
  switch (token) {
    case kTokPointer: return kPointer;
    case kTokStringType: return kString;
    case kTokPChar: return kPChar;
    case kTokRealType: return kReal;
    case kTokInteger: return kInteger;
    case kTokWord: return kWord;
    case kTokByte: return kByte;
    case kTokLongint: return kLongint;
    case kTokChar: return kChar;
    case kTokBoolean: return kBoolean;
    case kTokText: return kText;
    default: return kNone;
  }
}

std::optional<ExpressionKind> ExpressionKindOfType(int16_t type) {
  // The checks run in order: numeric, text, boolean, pointer. Any other type gives nullopt.
  if (IsNumericType(type)) return ExpressionKind::kNumber;
  if (IsTextType(type)) return ExpressionKind::kText;
  if (type == kBoolean) return ExpressionKind::kBoolean;
  if (type == kPointer) return ExpressionKind::kPointer;
  return std::nullopt;
}

// Leaves as their text; "(op a b)", "(- a)", "(NOT a)", "(a[i])", "(F a b)" for the others.
std::string PrintSyntax(const SyntaxNode& node) {
  // Every node ends with "@line:column". A binary node takes its operator's place: "a + 1", with a
  // at 1:1, + at 1:3 and 1 at 1:5, prints as "(+ a@1:1 1@1:5)@1:3".
  const std::string place = "@" + std::to_string(node.line) + ":" + std::to_string(node.column);
  std::string head;
  switch (node.form) {
    case NodeForm::kLiteral:
    case NodeForm::kVariable: return LeafText(node) + place;
    case NodeForm::kIndex: return "(" + PrintSyntax(node.operands[0]) + "[" + PrintSyntax(node.operands[1]) + "])" + place;
    case NodeForm::kCall: head = node.text; break;
    case NodeForm::kNot: head = "NOT"; break;
    // Sign nodes reach this case too, so "-x" prints as "(- x@…)@…".
    default: head = OperatorText(node.op); break;
  }
  std::string out = "(" + head;
  for (const SyntaxNode& operand : node.operands) out += " " + PrintSyntax(operand);
  return out + ")" + place;
}

}  // namespace vortan
