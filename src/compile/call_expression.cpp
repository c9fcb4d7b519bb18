// Expressions that call routines, read from their tokens into trees of the same nodes as a
// shape's: numeric values, conditions of one comparison, and text values. The walker reads
// such an expression the long way (a call is never part of a shape); the tree does the same
// steps in the same order. The calls are of plain functions (in a routine's body) and of
// built-in functions that read only their arguments.
#include "base/stack_room.h"
#include "command/contract.h"
#include "compile/builtin_call.h"
#include "compile/plain_routine.h"
#include "interp/compiled_path_access.h"
#include "interp/relations.h"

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
    RegionState& state = all_.state;
    const auto level = static_cast<int16_t>(interp_.CallLevel + state.depth);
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
    ++state.depth;
    if (StackRunningOut()) RunTimeError(RunTimeFault::kStackOverflow);
    RunBlock(callee_.body, *state.run);
    state.run->Tick();  // its closing keyword
    --state.depth;
    all_.parameterRecords -= parameters.size();
    all_.activations.pop_back();
    for (size_t i = 0; i < parameters.size(); ++i) {
      parameters[i].value = saved[i].value;
      parameters[i].assigned = saved[i].assigned;
    }
    afterReturn_.statement = callee_.end;
    state.run->At(afterReturn_);
    return NumericResultOf(callee_.record.resultType);
  }

  std::vector<const ExprNode*> args;
  std::vector<Place> argStarts;

 private:
  void ReadArguments(int16_t level, double* values) {
    ArgumentsBeingRead reading(*all_.state.run, callee_.record, level);
    for (size_t i = 0; i < args.size(); ++i) {
      reading.Reach(static_cast<int>(i), argStarts[i].line, argStarts[i].pos);
      values[i] = StoredNumber(callee_.params[i].paramType, args[i]->eval(*args[i]));
    }
  }

  PlainRoutines& all_;
  PlainRoutine& callee_;
  ScriptInterpreter& interp_;
  int callLine_;
  ErrorSite afterReturn_{nullptr, callLine_};
};

bool StopsCondition(int16_t code) {
  return code == kTokAnd || code == kTokOr || code == kTokXor || code == kTokEqual || code == kTokNotEqual;
}

// The walker's grammar of expressions (EvalSum down to EvalNumericPrimary, EvalTextInto and
// AppendTextOperand, EvalRelationOrPrimary), reading ahead from the remembered tokens without
// moving the reading position. Every token must lie on the line where the reading starts.
class ExpressionReader {
 public:
  ExpressionReader(ScriptInterpreter& interp, PlainScope& scope, ExpressionTree& tree, int line, int pos)
      : interp_(interp), scope_(scope), tree_(tree), line_(line), pos_(pos), statementLine_(line) {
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

  // primary ["+" primary]...
  const TextExpression* Text() {
    auto text = std::make_unique<TextExpression>();
    do {
      if (!text->operands.empty()) Take();
      if (!TextOperandInto(*text)) return nullptr;
    } while (Peek().code == kTokPlus);
    tree_.texts.push_back(std::move(text));
    return tree_.texts.back().get();
  }

  // Numbers or texts, as the first token decides; one relation between them, and nothing of
  // a longer condition after them.
  const ExprNode* Condition() {
    Lexeme& first = Peek();
    const ExprNode* compared = nullptr;
    if (StartsNumber(first)) {
      const ExprNode* left = Sum();
      const int16_t relation = left ? Take().code : int16_t{kTokError};
      const ExprNode* rounded = IsRelation(relation) ? Add(RoundNode(*left)) : nullptr;
      const ExprNode* right = rounded ? Sum() : nullptr;
      compared = right ? Add(ComparisonNode(relation, *rounded, *right)) : nullptr;
    } else if (StartsText(first)) {
      const TextExpression* left = Text();
      const int16_t relation = left ? Take().code : int16_t{kTokError};
      const TextExpression* right = IsRelation(relation) ? Text() : nullptr;
      if (right) {
        tree_.calls.push_back(std::make_unique<TextComparison>(relation, *left, *right));
        compared = Add(CallNode(*tree_.calls.back()));
      }
    }
    return compared && !StopsCondition(Peek().code) ? compared : nullptr;
  }

  // Once a token off the statement's line was refused, nothing more is read: the expression
  // is not one the region can take.
  Lexeme& Peek() {
    Lexeme* lexeme = offLine_ ? nullptr : A::LexemeAt(interp_, line_, pos_);
    return lexeme ? *lexeme : unreadable_;
  }

  // The token read last, and the last one that set the token text.
  Lexeme* Last() const { return last_; }
  Lexeme* LastText() const { return lastText_; }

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
    if (A::ClassOf(interp_, t) == kTokRoutine) {
      if (!IsNumericType(t.spelling->routine.resultType)) return nullptr;
      if (t.spelling->routine.routineKind == kScriptRoutine) return ScriptCall(t);
      CompiledCall* call = BuiltinCallOf(t);
      return call ? Add(CallNode(*call)) : nullptr;
    }
    const Slot* slot = scope_.SlotOf(t);
    return slot ? Add(SlotNode(&slot->value, t)) : nullptr;
  }

  bool TextOperandInto(TextExpression& text) {
    Lexeme& t = Take();
    TextOperand operand;
    if (t.code == kTokString) {
      operand.literal = t.spelling->text.substr(0, t.spelling->text.find('\0'));
    } else if (t.code != kTokUnknown) {
      return false;
    } else if (A::ClassOf(interp_, t) == kTokRoutine) {
      if (t.spelling->routine.resultType != kString && t.spelling->routine.resultType != kChar) return false;
      BuiltinCall* call = BuiltinCallOf(t);
      if (!call) return false;
      operand.kind = TextOperand::Kind::kCall;
      operand.call = call;
    } else {
      Slot* slot = scope_.TextSlotOf(t);
      if (!slot || Peek().code == kTokLBracket) return false;  // an indexed STRING is left to the walker
      operand.kind = TextOperand::Kind::kVariable;
      operand.storage = &slot->storage;
    }
    text.operands.push_back(std::move(operand));
    return true;
  }

  // What IsNumericAhead and IsTextAhead decide by; a word is classified as the walker does.
  bool StartsNumber(Lexeme& t) {
    switch (t.code) {
      case kTokReal: case kTokIntegerLit: case kTokPlus: case kTokMinus: return true;
      case kTokUnknown: return IsNumericType(TypeOfWord(t));
      default: return false;
    }
  }
  bool StartsText(Lexeme& t) { return t.code == kTokString || (t.code == kTokUnknown && IsTextType(TypeOfWord(t))); }
  int16_t TypeOfWord(Lexeme& t) {
    const int16_t word = A::ClassOf(interp_, t);
    if (word == kTokRoutine) return t.spelling->routine.paramCount < 0 ? int16_t{kNone} : t.spelling->routine.resultType;
    return word == kTokLocalVar || word == kTokGlobalVar ? t.spelling->variable.varType : int16_t{kNone};
  }

  // name [( argument [,] ... )]: every parameter takes one argument. The calls inside a
  // built-in call's arguments are of built-in functions too, so that no call can come back
  // to this one before its arguments are used.
  BuiltinCall* BuiltinCallOf(Lexeme& word) {
    const RoutineRecord& routine = word.spelling->routine;
    if (routine.routineKind != kBuiltinCommand || !routine.entryPoint || routine.paramCount < 0 ||
        !interp_.ReadsOnlyArguments(routine.entryPoint))
      return nullptr;
    const std::vector<ParamRecord>& params = A::ParamsOf(interp_, routine);
    if (params.size() != static_cast<size_t>(routine.paramCount)) return nullptr;
    auto call = std::make_unique<BuiltinCall>(interp_, scope_.State(), routine);
    ++insideBuiltin_;
    const bool read = routine.paramCount == 0 || ReadArguments(params, *call);
    --insideBuiltin_;
    if (!read) return nullptr;
    call->endLine = line_;
    call->endPos = pos_;
    call->last = last_;
    if (routine.paramCount > 0 && Take().code != kTokRParen) return nullptr;
    scope_.NoteCommand(word, routine.entryPoint);
    BuiltinCall* made = call.get();
    tree_.calls.push_back(std::move(call));
    return made;
  }

  bool ReadArguments(const std::vector<ParamRecord>& params, BuiltinCall& call) {
    if (Take().code != kTokLParen) return false;
    for (const ParamRecord& p : params) {
      if (p.byReference) return false;
      BuiltinCall::Argument argument{p.paramType};
      argument.line = line_;
      argument.pos = pos_;
      if (p.paramType == kString) {
        argument.text = Text();
      } else if (IsNumericType(p.paramType)) {
        argument.number = Sum();
      }
      if (!argument.text && !argument.number) return false;
      call.args.push_back(argument);
      if (Peek().code == kTokComma) Take();
    }
    return true;
  }

  const ExprNode* ScriptCall(Lexeme& word) {
    const RoutineRecord& routine = word.spelling->routine;
    PlainRoutines* all = scope_.Routines();
    if (!all || insideBuiltin_ > 0 || routine.paramCount < 0) return nullptr;
    PlainRoutine* callee = all->Callee(routine);
    if (!callee) return nullptr;
    auto call = std::make_unique<CallSite>(*all, *callee, interp_, statementLine_);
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
    if (lexeme.endLine != statementLine_) {
      offLine_ = true;
      return unreadable_;
    }
    line_ = lexeme.endLine;
    pos_ = lexeme.endPos;
    last_ = &lexeme;
    if (lexeme.setsText) lastText_ = &lexeme;
    return lexeme;
  }

  const ExprNode* Add(const ExprNode& node) {
    if (tree_.nodes.size() == tree_.nodes.capacity()) return nullptr;  // the nodes point at each other
    tree_.nodes.push_back(node);
    return &tree_.nodes.back();
  }

  ScriptInterpreter& interp_;
  PlainScope& scope_;
  ExpressionTree& tree_;
  int line_, pos_;
  Lexeme* last_ = nullptr;
  Lexeme* lastText_ = nullptr;
  int statementLine_;
  int insideBuiltin_ = 0;
  bool offLine_ = false;
  Lexeme unreadable_;
};

constexpr size_t kMostNodes = 256;

enum class Reading { kNumber, kCondition, kText };

std::unique_ptr<ExpressionTree> Read(ScriptInterpreter& interp, PlainScope& scope, int line, int pos, Lexeme*& after,
                                     Reading what) {
  auto tree = std::make_unique<ExpressionTree>();
  tree->nodes.reserve(kMostNodes);
  ExpressionReader reader(interp, scope, *tree, line, pos);
  if (what == Reading::kText) {
    tree->text = reader.Text();
    if (!tree->text) return nullptr;
  } else {
    const ExprNode* root = what == Reading::kNumber ? reader.Sum() : reader.Condition();
    if (!root || root != &tree->nodes.back()) return nullptr;
  }
  Lexeme& next = reader.Peek();
  if (next.code == kTokError) return nullptr;
  after = &next;
  tree->last = reader.Last();
  tree->lastText = reader.LastText();
  return tree;
}

}  // namespace

const ExpressionTree* PlainScope::ValueWithCalls(ScriptInterpreter& interp, const Lexeme& before, Lexeme*& after) {
  auto tree = Read(interp, *this, before.endLine, before.endPos, after, Reading::kNumber);
  return tree ? Keep(std::move(tree)) : nullptr;
}

const ExpressionTree* PlainScope::ConditionAt(ScriptInterpreter& interp, int line, int pos, Lexeme*& after,
                                              const NumericShape*& shape) {
  Lexeme* start = A::LexemeAt(interp, line, pos);
  shape = start ? A::ShapeAt(interp, *start, line, pos, true) : nullptr;
  if (const ExpressionTree* tree = shape ? TreeOf(interp, *shape) : nullptr) {
    after = shape->after;
    return tree;
  }
  shape = nullptr;
  auto tree = Read(interp, *this, line, pos, after, Reading::kCondition);
  return tree ? Keep(std::move(tree)) : nullptr;
}

const ExpressionTree* PlainScope::TextValue(ScriptInterpreter& interp, const Lexeme& before, Lexeme*& after) {
  auto tree = Read(interp, *this, before.endLine, before.endPos, after, Reading::kText);
  return tree ? Keep(std::move(tree)) : nullptr;
}

}  // namespace vortan
