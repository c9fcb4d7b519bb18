#include "compile/call_expression.h"

#include "base/stack_room.h"
#include "command/contract.h"
#include "compile/access.h"

namespace vortan {

namespace {

using A = CompiledPathAccess;

struct Place {
  int line, pos;
};

// One call of a plain function: its arguments are evaluated in order and converted to their
// parameters' types, the depth is checked, the callee's parameters take the values (the
// caller's are kept on the native stack meanwhile) and its body runs; the result is what it
// left in the result slot. Afterwards a fault reports the callee's closing keyword as the
// statement, as the walker's does, on the caller's line.
class CallSite : public CompiledCall {
 public:
  CallSite(PlainRoutines& all, PlainRoutine& callee, ScriptInterpreter& interp, int line)
      : all_(all), callee_(callee), interp_(interp), callLine_(line) {}

  double Invoke() override {
    double values[kMaxArgs];
    const auto level = static_cast<int16_t>(interp_.CallLevel + all_.depth);
    if (!args.empty()) ReadArguments(level, values);
    if (level + 1 >= kMaxCallDepth) RunTimeError(RunTimeFault::kStackOverflow);
    std::vector<Slot>& parameters = callee_.arguments;
    // The walker stores each parameter in "VAR", after making the frame; a full table is
    // run-time error 214 there.
    if (interp_.variables.Size() + all_.parameterRecords + parameters.size() > kTableCapacityLimit) {
      all_.activations.push_back({&callee_, callLine_, false});
      RunTimeError(RunTimeFault::kTableFull);
    }
    struct Saved {
      double value;
      bool assigned;
    } saved[kMaxArgs];
    for (size_t i = 0; i < parameters.size(); ++i) {
      saved[i] = {parameters[i].value, parameters[i].assigned};
      parameters[i].value = values[i];
      parameters[i].assigned = false;
    }
    all_.activations.push_back({&callee_, callLine_, true});
    all_.parameterRecords += parameters.size();
    ++all_.depth;
    if (StackRunningOut()) RunTimeError(RunTimeFault::kStackOverflow);
    RunBlock(callee_.body, *all_.run);
    all_.run->Tick();  // its closing keyword
    --all_.depth;
    all_.parameterRecords -= parameters.size();
    all_.activations.pop_back();
    for (size_t i = 0; i < parameters.size(); ++i) {
      parameters[i].value = saved[i].value;
      parameters[i].assigned = saved[i].assigned;
    }
    afterReturn_.statement = callee_.end;
    all_.run->At(afterReturn_);
    return NumericResultOf(callee_.record.resultType);
  }

  std::vector<const ExprNode*> args;
  std::vector<Place> argStarts;
  Place argsEnd{};

 private:
  void ReadArguments(int16_t level, double* values) {
    const size_t reading = all_.readings.size();
    all_.readings.push_back({&callee_.record, level, 0, argStarts[0].line, argStarts[0].pos});
    for (size_t i = 0; i < args.size(); ++i) {
      all_.readings[reading] = {&callee_.record, level, static_cast<int>(i), argStarts[i].line, argStarts[i].pos};
      values[i] = StoredNumber(callee_.params[i].paramType, args[i]->eval(*args[i]));
    }
    all_.readings.pop_back();
  }

  PlainRoutines& all_;
  PlainRoutine& callee_;
  ScriptInterpreter& interp_;
  int callLine_;
  ErrorSite afterReturn_{nullptr, callLine_};
};

// The walker's grammar of numeric expressions (EvalSum down to EvalNumericPrimary), reading
// ahead from the remembered tokens without moving the reading position.
class ExpressionReader {
 public:
  ExpressionReader(ScriptInterpreter& interp, PlainRoutines& all, PlainScope& scope, ExpressionTree& tree,
                   const Lexeme& before)
      : interp_(interp), all_(all), scope_(scope), tree_(tree), line_(before.endLine), pos_(before.endPos),
        statementLine_(before.endLine) {
    unreadable_.code = kTokError;
  }

  const ExprNode* Sum() {
    const ExprNode* v = Term();
    for (int16_t op = Peek().code; v && (op == kTokPlus || op == kTokMinus); op = Peek().code) {
      Take();
      const ExprNode* r = Term();
      v = r ? Add(OperatorNode(op == kTokPlus ? NumericStep::kAdd : NumericStep::kSubtract, *v, *r)) : nullptr;
    }
    return v;
  }

  Lexeme& Peek() {
    Lexeme* lexeme = A::LexemeAt(interp_, line_, pos_);
    return lexeme ? *lexeme : unreadable_;
  }

 private:
  const ExprNode* Term() {
    const ExprNode* v = Power();
    for (int16_t op = Peek().code; v && (op == kTokStar || op == kTokSlash || op == kTokPercent); op = Peek().code) {
      Take();
      const ExprNode* r = Power();
      const auto kind = op == kTokStar ? NumericStep::kMultiply
                                       : (op == kTokSlash ? NumericStep::kDivide : NumericStep::kRemainder);
      v = r ? Add(OperatorNode(kind, *v, *r)) : nullptr;
    }
    return v;
  }

  // At most one POWER on a level.
  const ExprNode* Power() {
    const ExprNode* v = Signed();
    if (!v || Peek().code != kTokPower) return v;
    Take();
    const ExprNode* r = Signed();
    return r ? Add(OperatorNode(NumericStep::kPower, *v, *r)) : nullptr;
  }

  const ExprNode* Signed() {
    const int16_t t = Peek().code;
    if (t != kTokPlus && t != kTokMinus) return t == kTokLParen ? Factor() : Primary();
    Take();
    const ExprNode* v = Factor();
    return v && t == kTokMinus ? Add(NegateNode(*v)) : v;
  }

  const ExprNode* Factor() {
    if (Peek().code != kTokLParen) return Primary();
    Take();
    const ExprNode* v = Sum();
    return v && Take().code == kTokRParen ? v : nullptr;
  }

  const ExprNode* Primary() {
    Lexeme& t = Take();
    if (t.code == kTokReal || t.code == kTokIntegerLit) {
      double value;
      return A::LiteralOf(interp_, t, value) ? Add(ConstantNode(value)) : nullptr;
    }
    if (t.code != kTokUnknown) return nullptr;
    if (A::ClassOf(interp_, t) == kTokRoutine) return Call(t);
    const Slot* slot = scope_.SlotOf(t);
    return slot ? Add(SlotNode(&slot->value, t)) : nullptr;
  }

  // name [( argument [,] ... )]: every parameter takes one argument.
  const ExprNode* Call(Lexeme& word) {
    const RoutineRecord& routine = word.routine;
    if (routine.routineKind != kScriptRoutine || routine.paramCount < 0 || !IsNumericType(routine.resultType))
      return nullptr;
    PlainRoutine* callee = all_.Callee(routine);
    if (!callee) return nullptr;
    auto call = std::make_unique<CallSite>(all_, *callee, interp_, statementLine_);
    if (routine.paramCount > 0) {
      if (Take().code != kTokLParen) return nullptr;
      for (int i = 0; i < routine.paramCount; ++i) {
        call->argStarts.push_back({line_, pos_});
        const ExprNode* arg = Sum();
        if (!arg) return nullptr;
        call->args.push_back(arg);
        if (Peek().code == kTokComma) Take();
      }
      if (Take().code != kTokRParen) return nullptr;
    }
    tree_.calls.push_back(std::move(call));
    return Add(CallNode(*tree_.calls.back()));
  }

  // Every token on the statement's line: a fault report names the line the reading stands on.
  Lexeme& Take() {
    Lexeme& lexeme = Peek();
    if (lexeme.endLine != statementLine_) return unreadable_;
    line_ = lexeme.endLine;
    pos_ = lexeme.endPos;
    return lexeme;
  }

  const ExprNode* Add(const ExprNode& node) {
    if (tree_.nodes.size() == tree_.nodes.capacity()) return nullptr;  // the nodes point at each other
    tree_.nodes.push_back(node);
    return &tree_.nodes.back();
  }

  ScriptInterpreter& interp_;
  PlainRoutines& all_;
  PlainScope& scope_;
  ExpressionTree& tree_;
  int line_, pos_;
  int statementLine_;
  Lexeme unreadable_;
};

constexpr size_t kMostNodes = 256;

}  // namespace

std::unique_ptr<ExpressionTree> ReadCallExpression(ScriptInterpreter& interp, PlainRoutines& all,
                                                   PlainScope& scope, const Lexeme& before, Lexeme*& after) {
  auto tree = std::make_unique<ExpressionTree>();
  tree->nodes.reserve(kMostNodes);
  ExpressionReader reader(interp, all, scope, *tree, before);
  const ExprNode* root = reader.Sum();
  if (!root || root != &tree->nodes.back()) return nullptr;
  Lexeme& next = reader.Peek();
  if (next.code == kTokError) return nullptr;
  after = &next;
  return tree;
}

}  // namespace vortan
