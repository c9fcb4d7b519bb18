// Numeric expressions of literals, variables and operators are read from their tokens once,
// by the one expression reader; afterwards their shape is evaluated directly.
#include <optional>

#include "interp/expression_syntax.h"
#include "interp/interpreter.h"
#include "interp/numeric_cache.h"
#include "interp/relations.h"

namespace vortan {

namespace {
constexpr int kMaxDepth = 64;

bool IsOperand(const Lexeme& lexeme) {
  return lexeme.code == kTokReal || lexeme.code == kTokIntegerLit || lexeme.code == kTokUnknown;
}

// The step of an arithmetic operator; nothing for any other.
std::optional<NumericStep::Kind> ArithmeticStep(int16_t op) {
  switch (op) {
    case kTokPlus: return NumericStep::kAdd;
    case kTokMinus: return NumericStep::kSubtract;
    case kTokStar: return NumericStep::kMultiply;
    case kTokSlash: return NumericStep::kDivide;
    case kTokPercent: return NumericStep::kRemainder;
    case kTokPower: return NumericStep::kPower;
    default: return std::nullopt;
  }
}
}  // namespace

// The shape reader gives the expression reader the tokens ahead of the reading position,
// without moving it, and turns the tree it reads into postfix steps. A token with a fault is
// one no rule accepts, so the shape is given up and the expression is read the long way,
// which reports the fault if and when it gets there.
class ShapeReader : public SyntaxCursor {
 public:
  ShapeReader(ScriptInterpreter& interp, NumericShape& shape, int line, int pos)
      : interp_(interp), shape_(shape), startLine_(line), line_(line), pos_(pos) {}

  bool Read() {
    const ExpressionReading reading = ReadExpression(ExpressionKind::kNumber, *this, Classifier());
    return reading.tree && Finish() && EmitNumber(*reading.tree);
  }

  // number relation number, and nothing more of a condition: one that starts with "(" (a
  // condition in parentheses) or goes on with AND, OR, XOR, "=" or "<>" is read the long way.
  bool ReadCondition() {
    if (Peek().code == kTokLParen) return false;
    const ExpressionReading reading = ReadExpression(ExpressionKind::kBoolean, *this, Classifier());
    if (!reading.tree || !Finish()) return false;
    const SyntaxNode& c = *reading.tree;
    if (c.form != NodeForm::kBinary || !IsRelation(c.op) || c.operands[0].kind != ExpressionKind::kNumber ||
        c.operands[1].kind != ExpressionKind::kNumber)
      return false;
    if (!EmitNumber(c.operands[0])) return false;
    Emit(NumericStep::kRound);
    if (!EmitNumber(c.operands[1])) return false;
    Emit(NumericStep::kCompare);
    shape_.steps.back().relation = c.op;
    return shape_.depth <= kMaxDepth;
  }

  SyntaxToken Peek() override {
    const Lexeme* lexeme = Here();
    if (!lexeme) return SyntaxToken{kTokError, {}, line_, pos_};
    const std::string_view text = lexeme->spelling ? std::string_view(lexeme->spelling->text) : std::string_view();
    return SyntaxToken{lexeme->code, text, lexeme->endLine, lexeme->startPos};
  }
  void Advance() override {
    Lexeme* lexeme = Here();
    if (!lexeme) return;
    read_.push_back(lexeme);
    line_ = lexeme->endLine;
    pos_ = lexeme->endPos;
  }

 private:
  Lexeme* Here() { return interp_.LexemeAt(line_, pos_); }

  // A word names a numeric variable, or the expression is not a shape: a routine is left to
  // the long way, which parses its header when it gets there.
  WordClassifier Classifier() {
    return [this](const SyntaxToken& word) {
      Lexeme* lexeme = LexemeOf(word);
      if (!lexeme || lexeme->code != kTokUnknown) return WordMeaning{};
      const int16_t found = interp_.Classify(*lexeme);
      if (found != kTokLocalVar && found != kTokGlobalVar) return WordMeaning{};
      return WordMeaning{WordRole::kVariable, interp_.variables.current.varType, {}};
    };
  }
  // The word is the token ahead or one already read.
  Lexeme* LexemeOf(const SyntaxToken& word) {
    Lexeme* ahead = Here();
    if (ahead && ahead->endLine == word.line && ahead->startPos == word.column) return ahead;
    for (auto at = read_.rbegin(); at != read_.rend(); ++at)
      if ((*at)->endLine == word.line && (*at)->startPos == word.column) return *at;
    return nullptr;
  }

  // An expression continued on a later line is read the long way.
  bool Finish() {
    if (read_.empty() || line_ != startLine_) return false;
    shape_.constant = true;  // until a variable is met
    shape_.endLine = line_;
    shape_.endPos = pos_;
    shape_.after = Here();
    if (!shape_.after) return false;
    shape_.last = read_.back();
    for (Lexeme* lexeme : read_) {
      if (lexeme->setsText) shape_.lastText = lexeme;
      if (IsOperand(*lexeme)) operands_.push_back(lexeme);
    }
    return true;
  }

  // Operands before their operator, the leaves in the order their tokens were read.
  bool EmitNumber(const SyntaxNode& n) {
    if (n.kind != ExpressionKind::kNumber) return false;
    switch (n.form) {
      case NodeForm::kLiteral: {
        double value;
        Lexeme* literal = NextOperand();
        if (!literal || literal->code == kTokUnknown || !interp_.LiteralOf(*literal, value)) return false;
        Emit(NumericStep::kConstant, value);
        return true;
      }
      case NodeForm::kVariable: {
        Lexeme* word = NextOperand();
        if (!word || word->code != kTokUnknown) return false;
        Emit(NumericStep::kVariable, 0, word);
        shape_.constant = false;
        return true;
      }
      case NodeForm::kSign:
        if (!EmitNumber(n.operands[0])) return false;
        if (n.op == kTokMinus) Emit(NumericStep::kNegate);
        return true;
      case NodeForm::kBinary: {
        const std::optional<NumericStep::Kind> step = ArithmeticStep(n.op);
        if (!step || !EmitNumber(n.operands[0]) || !EmitNumber(n.operands[1])) return false;
        Emit(*step);
        return shape_.depth <= kMaxDepth;
      }
      default:
        return false;
    }
  }
  Lexeme* NextOperand() { return next_ < operands_.size() ? operands_[next_++] : nullptr; }

  void Emit(NumericStep::Kind kind, double value = 0, Lexeme* word = nullptr) {
    NumericStep step;
    step.kind = kind;
    if (kind == NumericStep::kVariable) {
      step.word = word;
    } else {
      step.value = value;
    }
    shape_.steps.push_back(step);
    depth_ += (kind == NumericStep::kConstant || kind == NumericStep::kVariable) ? 1
              : (kind == NumericStep::kNegate || kind == NumericStep::kRound ? 0 : -1);
    if (depth_ > shape_.depth) shape_.depth = depth_;
  }

  ScriptInterpreter& interp_;
  NumericShape& shape_;
  int startLine_;
  int line_;
  int pos_;
  int depth_ = 0;
  std::vector<Lexeme*> read_;      // the tokens read, in order
  std::vector<Lexeme*> operands_;  // of those, the literals and words
  size_t next_ = 0;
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
  if (condition ? reader.ReadCondition() : reader.Read()) {
    shape->steps.shrink_to_fit();  // kept for as long as the run
    known = std::move(shape);
  }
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
