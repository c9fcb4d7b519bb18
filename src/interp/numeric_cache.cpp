// Numeric expressions of literals, variables and operators are read from their tokens once;
// afterwards their shape is evaluated directly. The grammar below mirrors the evaluator's.
#include "interp/interpreter.h"
#include "interp/numeric_cache.h"
#include "interp/relations.h"

namespace vortan {

namespace {
constexpr int kMaxDepth = 64;

}  // namespace

// The shape reader walks the tokens ahead without moving the reading position.
class ShapeReader {
 public:
  ShapeReader(ScriptInterpreter& interp, NumericShape& shape, int line, int pos)
      : interp_(interp), shape_(shape), startLine_(line), line_(line), pos_(pos) {
    unreadable_.code = kTokError;
  }
  bool Read() { return Sum() && Finish(); }

  // number relation number, and nothing more of a condition: one that starts with "(" (a
  // condition in parentheses) or goes on with AND, OR, XOR, "=" or "<>" is read the long way.
  // Which tokens follow is known here for good, since keywords never change.
  bool ReadCondition() {
    if (Peek().code == kTokLParen || !Sum()) return false;
    Emit(NumericStep::kRound);
    const int16_t relation = Take().code;
    if (!IsRelation(relation) || !Sum()) return false;
    Emit(NumericStep::kCompare);
    shape_.steps.back().relation = relation;
    const int16_t after = Peek().code;
    if (after == kTokAnd || after == kTokOr || after == kTokXor || after == kTokEqual || after == kTokNotEqual)
      return false;
    return Finish();
  }

 private:
  bool Finish() {
    shape_.multiLine = line_ != startLine_;
    shape_.endLine = line_;
    shape_.endPos = pos_;
    shape_.after = &Peek();
    if (shape_.after == &unreadable_) return false;
    shape_.steps.shrink_to_fit();  // kept for as long as the run
    shape_.constant = true;
    for (const NumericStep& step : shape_.steps) shape_.constant = shape_.constant && step.kind != NumericStep::kVariable;
    return shape_.depth <= kMaxDepth;
  }
  // A token with a fault matches nothing, so the shape is given up and the expression is read
  // the long way, which reports the fault when it gets there.
  Lexeme& Peek() {
    Lexeme* lexeme = interp_.LexemeAt(line_, pos_);
    return lexeme ? *lexeme : unreadable_;
  }
  Lexeme& Take() {
    Lexeme& lexeme = Peek();
    line_ = lexeme.endLine;
    pos_ = lexeme.endPos;
    shape_.last = &lexeme;
    if (lexeme.setsText) shape_.lastText = &lexeme;
    return lexeme;
  }
  void Emit(NumericStep::Kind kind, double value = 0, Lexeme* word = nullptr) {
    shape_.steps.push_back(NumericStep{kind, 0, static_cast<int16_t>(line_), value, word});
    depth_ += (kind == NumericStep::kConstant || kind == NumericStep::kVariable) ? 1
              : (kind == NumericStep::kNegate || kind == NumericStep::kRound ? 0 : -1);
    if (depth_ > shape_.depth) shape_.depth = depth_;
  }
  bool Sum() {
    if (!Term()) return false;
    for (int16_t op = Peek().code; op == kTokPlus || op == kTokMinus; op = Peek().code) {
      Take();
      if (!Term()) return false;
      Emit(op == kTokPlus ? NumericStep::kAdd : NumericStep::kSubtract);
    }
    return true;
  }
  bool Term() {
    if (!Power()) return false;
    for (int16_t op = Peek().code; op == kTokStar || op == kTokSlash || op == kTokPercent; op = Peek().code) {
      Take();
      if (!Power()) return false;
      Emit(op == kTokStar ? NumericStep::kMultiply : (op == kTokSlash ? NumericStep::kDivide : NumericStep::kRemainder));
    }
    return true;
  }
  bool Power() {
    if (!Signed()) return false;
    if (Peek().code != kTokPower) return true;
    Take();
    if (!Signed()) return false;
    Emit(NumericStep::kPower);
    return true;
  }
  bool Signed() {
    const int16_t t = Peek().code;
    if (t != kTokPlus && t != kTokMinus) return t == kTokLParen ? Factor() : Primary();
    Take();
    if (!Factor()) return false;
    if (t == kTokMinus) Emit(NumericStep::kNegate);
    return true;
  }
  bool Factor() {
    if (Peek().code != kTokLParen) return Primary();
    Take();
    if (!Sum()) return false;
    return Take().code == kTokRParen;
  }
  bool Primary() {
    Lexeme& lexeme = Take();
    if (lexeme.code == kTokReal || lexeme.code == kTokIntegerLit) {
      double value;
      if (!interp_.LiteralOf(lexeme, value)) return false;
      Emit(NumericStep::kConstant, value);
      return true;
    }
    if (lexeme.code != kTokUnknown) return false;
    const int16_t word = interp_.Classify(lexeme);
    if ((word != kTokLocalVar && word != kTokGlobalVar) || !IsNumericType(interp_.variables.current.varType))
      return false;
    Emit(NumericStep::kVariable, 0, &lexeme);
    return true;
  }

  ScriptInterpreter& interp_;
  NumericShape& shape_;
  int startLine_;
  int line_;
  int pos_;
  int depth_ = 0;
  Lexeme unreadable_;
};

// Reads the shape that starts with this token, at the reading position (line, pos), the first
// time it is asked for: a numeric expression, or a condition that is one comparison of numbers.
const NumericShape* ScriptInterpreter::ReadShape(Lexeme& start, bool condition, int line, int pos) {
  LexemeFacts& facts = lexemes_.FactsOf(start);
  bool& read = condition ? facts.conditionRead : facts.shapeRead;
  std::unique_ptr<NumericShape>& known = condition ? facts.condition : facts.shape;
  read = true;
  auto shape = std::make_unique<NumericShape>();
  ShapeReader reader(*this, *shape, line, pos);
  if (condition ? reader.ReadCondition() : reader.Read()) known = std::move(shape);
  return known.get();
}

// Evaluates the shape at the reading position; false (nothing read) when it can't be used now.
bool ScriptInterpreter::EvalShape(double& result, int16_t& next) {
  if (ErrorFlag || !rememberFacts_) return false;
  const NumericShape* known = ShapeHere();
  if (!known) return false;
  if (accelerator_ && accelerator_->RunShape(*known, result, next)) return true;
  return RunShape(*known, result, next);
}

bool ScriptInterpreter::EvalConditionShape(bool& result, int16_t& next) {
  if (ErrorFlag || !rememberFacts_) return false;
  const NumericShape* known = ConditionHere();
  double value;
  if (!known) return false;
  if (!(accelerator_ && accelerator_->RunShape(*known, value, next)) && !RunShape(*known, value, next)) return false;
  result = value != 0;
  return true;
}

bool ScriptInterpreter::RunShape(const NumericShape& shape, double& result, int16_t& next) {
  double stack[kMaxDepth];
  stack[0] = 0;  // a shape has at least one step; this only keeps the compiler from doubting it
  int top = 0;
  int16_t lastWord = 0;
  const Lexeme* lastVariable = nullptr;
  for (const NumericStep& step : shape.steps) {
    switch (step.kind) {
      case NumericStep::kConstant:
        stack[top++] = step.value;
        break;
      case NumericStep::kVariable: {
        lastWord = ClassOf(*step.word);
        const VariableRecord& r = step.word->spelling->variable;
        if ((lastWord != kTokLocalVar && lastWord != kTokGlobalVar) || !IsNumericType(r.varType)) {
          // The buffers as reading the words up to here leaves them.
          if (lastVariable) variables.current = lastVariable->spelling->variable;
          Classify(*step.word);
          return false;
        }
        lastVariable = step.word;
        stack[top++] = ReadNumber(r.varType, r.valuePtr);
        break;
      }
      case NumericStep::kNegate:
        if (stack[top - 1] != 0) stack[top - 1] = -stack[top - 1];
        break;
      case NumericStep::kRound:
        stack[top - 1] = RoundToFloat48(stack[top - 1]);
        break;
      case NumericStep::kCompare: {
        const double right = RoundToFloat48(stack[--top]);
        stack[top - 1] = Compare(step.relation, stack[top - 1], right) ? 1 : 0;
        break;
      }
      default: {
        const double right = stack[--top];
        if (shape.multiLine) StandWhereApplied(step);
        stack[top - 1] = ApplyShapeOperator(step.kind, stack[top - 1], right);
      }
    }
  }
  result = stack[0];
  if (lastVariable) variables.current = lastVariable->spelling->variable;
  MoveAfterShape(shape, lastWord);
  // What PeekToken would give: the token after is known, only a word needs classifying.
  Lexeme& after = *shape.after;
  next = after.code == kTokUnknown ? Classify(after) : after.code;
  return true;
}

// The long evaluators apply an operator once its right operand is read: a fault there names
// the line that operand ends on. The position after the shape is set when it is done.
void ScriptInterpreter::StandWhereApplied(const NumericStep& step) {
  if (step.line == LineNo) return;
  LineNo = step.line;
  FetchLine();
}

double ScriptInterpreter::ApplyShapeOperator(int kind, double left, double right) {
  switch (kind) {
    case NumericStep::kAdd: return CheckRange(left + right);
    case NumericStep::kSubtract: return CheckRange(left - right);
    case NumericStep::kMultiply: return ApplyTermOperator(kTokStar, left, right);
    case NumericStep::kDivide: return ApplyTermOperator(kTokSlash, left, right);
    case NumericStep::kRemainder: return ApplyTermOperator(kTokPercent, left, right);
    default: return PowerOf(left, right);
  }
}

// Leaves the reading position, the token and its text as reading the tokens would have.
void ScriptInterpreter::MoveAfterShape(const NumericShape& shape, int16_t lastWord) {
  if (shape.endLine != LineNo) {
    LineNo = shape.endLine;
    FetchLine();
  }
  LinePos = shape.endPos;
  if (shape.lastText) TokenText = shape.lastText->spelling->text;
  lastLexeme_ = shape.last;
  Token = shape.last->code == kTokUnknown ? lastWord : shape.last->code;
}

}  // namespace vortan
