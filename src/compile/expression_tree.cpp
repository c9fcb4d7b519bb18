/*
 * Turns a numeric expression into a tree of ExprNode values, each holding a pointer to a function
 * specialised by the kinds of its two operands. BuildExpressionTree walks a remembered postfix
 * shape with a stack of node pointers: leaves are pushed, and operators pop their children and
 * push themselves. The other builders make the same nodes from tokens. KindOf recognises a leaf by
 * its eval pointer, and Specialised and WithRight use that kind to choose a template instance that
 * reads the operand directly instead of calling through it. Children are addresses inside the
 * tree's node vector, so that vector must never reallocate once nodes point into it.
 * TextExpression joins text operands into its own mutable buffer.
 */
#include "compile/expression_tree.h"

#include <cstring>

#include "base/exit.h"
#include "interp/compiled_path_access.h"
#include "interp/relations.h"

namespace vortan {

namespace {

// ---- Operands: how a node reads the value of one of its children ----

struct AnyNode {
  // The fallback reader for a child that is not a recognised leaf: one indirect call through the
  // child's own eval.
  static double Get(const ExprNode& n) { return n.eval(n); }
};
struct Constant {
  static double Get(const ExprNode& n) { return n.constant; }
};
struct RealVariable {
  // The value is read from the word's record at every evaluation, so it reflects the latest store
  // to the variable.
  static double Get(const ExprNode& n) { return static_cast<const Float48*>(n.word->spelling->variable.valuePtr)->ToDouble(); }
};
struct LongintVariable {
  static double Get(const ExprNode& n) { return *static_cast<const int32_t*>(n.word->spelling->variable.valuePtr); }
};
struct IntegerVariable {
  static double Get(const ExprNode& n) { return *static_cast<const int16_t*>(n.word->spelling->variable.valuePtr); }
};
// A variable of a region, whose value is kept in a slot while the region runs.
struct SlotOperand {
  // The slot belongs to the region and is read at every evaluation, so stores made while the
  // region runs are seen.
  static double Get(const ExprNode& n) { return *n.slot; }
};

// Each leaf kind needs its own instance, because KindOf identifies a leaf by comparing this
// function's address.
template <class Operand>
double Leaf(const ExprNode& n) {
  return Operand::Get(n);
}

// Numeric types other than REAL, LONGINT and INTEGER are read through ReadNumber with the recorded
// type. KindOf reports such leaves as kAny, so their parents call them indirectly.
double OtherVariable(const ExprNode& n) { return ReadNumber(n.varType, n.word->spelling->variable.valuePtr); }

// ---- Operators: the walker's arithmetic, step for step ----

struct Add {
  static double Apply(double l, double r) { return CheckRange(l + r); }
};
struct Subtract {
  static double Apply(double l, double r) { return CheckRange(l - r); }
};
struct Multiply {
  static double Apply(double l, double r) { return CheckRange(l * r); }
};
struct Divide {
  static double Apply(double l, double r) {
    if (r == 0) RunTimeError(RunTimeFault::kDivisionByZero);
    return CheckRange(l / r);
  }
};
// Both sides truncated to 32 bits, the right one first; the sign is the left one's.
struct Remainder {
  // Worked example: l = -7.9 and r = 2.5 give a divisor of 2 and a dividend of -7. C++ % takes the
  // dividend's sign, so the result is -1.
  static double Apply(double l, double r) {
    const int64_t divisor = TruncToLongint(r);
    const int64_t dividend = TruncToLongint(l);
    if (divisor == 0) RunTimeError(RunTimeFault::kDivisionByZero);
    return static_cast<double>(dividend % divisor);
  }
};
struct Power {
  static double Apply(double l, double r) { return PowerOf(l, r); }
};
// Both sides of a comparison are rounded to REAL; the left one by its own step before.
template <int16_t kRelation>
struct Comparison {
  // The left side is expected to be rounded already by a Round node (see ComparisonNode), so only
  // the right side is rounded here. The result is 1 or 0.
  static double Apply(double l, double r) { return Compare(kRelation, l, RoundToFloat48(r)) ? 1 : 0; }
};

// The same when the right side needs no rounding: a variable's value is a REAL value already,
// and a constant was rounded when the tree was built.
template <int16_t kRelation>
struct ExactComparison {
  static double Apply(double l, double r) { return Compare(kRelation, l, r) ? 1 : 0; }
};

template <class Op, class L, class R>
double Binary(const ExprNode& n) {
  // Left and right are fetched into locals, in that order, because the order of evaluating
  // function arguments is unspecified in C++; calls and faults must happen in the walker's order.
  const double l = L::Get(*n.left);
  const double r = R::Get(*n.right);
  return Op::Apply(l, r);
}

double Negate(const ExprNode& n) {
  const double v = n.left->eval(*n.left);
  // Zero is returned as it is, so negating 0 never yields -0.0.
  return v != 0 ? -v : v;
}

double Round(const ExprNode& n) { return RoundToFloat48(n.left->eval(*n.left)); }

// ---- Choosing the specialisation ----

enum class OperandKind { kAny, kConstant, kReal, kLongint, kInteger, kSlot };

// Only the five leaf instances are recognised. OtherVariable leaves, calls, Round, Negate and
// operator nodes all count as kAny.
OperandKind KindOf(const ExprNode& n) {
  if (n.eval == &Leaf<Constant>) return OperandKind::kConstant;
  if (n.eval == &Leaf<RealVariable>) return OperandKind::kReal;
  if (n.eval == &Leaf<LongintVariable>) return OperandKind::kLongint;
  if (n.eval == &Leaf<IntegerVariable>) return OperandKind::kInteger;
  if (n.eval == &Leaf<SlotOperand>) return OperandKind::kSlot;
  return OperandKind::kAny;
}

template <class Op, class L>
EvalFunction WithRight(OperandKind right) {
  switch (right) {
    case OperandKind::kConstant: return &Binary<Op, L, Constant>;
    case OperandKind::kReal: return &Binary<Op, L, RealVariable>;
    case OperandKind::kLongint: return &Binary<Op, L, LongintVariable>;
    case OperandKind::kInteger: return &Binary<Op, L, IntegerVariable>;
    case OperandKind::kSlot: return &Binary<Op, L, SlotOperand>;
    default: return &Binary<Op, L, AnyNode>;
  }
}

template <class Op>
EvalFunction Specialised(OperandKind left, OperandKind right) {
  switch (left) {
    case OperandKind::kConstant: return WithRight<Op, Constant>(right);
    case OperandKind::kReal: return WithRight<Op, RealVariable>(right);
    case OperandKind::kLongint: return WithRight<Op, LongintVariable>(right);
    case OperandKind::kInteger: return WithRight<Op, IntegerVariable>(right);
    case OperandKind::kSlot: return WithRight<Op, SlotOperand>(right);
    default: return WithRight<Op, AnyNode>(right);
  }
}

template <template <int16_t> class Kind>
EvalFunction ComparisonFunction(int16_t relation, OperandKind left, OperandKind right) {
  // Any relation code other than the first five listed maps to greater-or-equal.
  switch (relation) {
    case kTokEqual: return Specialised<Kind<kTokEqual>>(left, right);
    case kTokNotEqual: return Specialised<Kind<kTokNotEqual>>(left, right);
    case kTokLess: return Specialised<Kind<kTokLess>>(left, right);
    case kTokGreater: return Specialised<Kind<kTokGreater>>(left, right);
    case kTokLessEq: return Specialised<Kind<kTokLessEq>>(left, right);
    default: return Specialised<Kind<kTokGreaterEq>>(left, right);
  }
}

EvalFunction BinaryFunction(const NumericStep& step, OperandKind left, OperandKind right, bool rightRounded) {
  // Every step kind other than the six arithmetic ones is handled as a comparison on
  // step.relation. rightRounded chooses the version that skips rounding the right side.
  switch (step.kind) {
    case NumericStep::kAdd: return Specialised<Add>(left, right);
    case NumericStep::kSubtract: return Specialised<Subtract>(left, right);
    case NumericStep::kMultiply: return Specialised<Multiply>(left, right);
    case NumericStep::kDivide: return Specialised<Divide>(left, right);
    case NumericStep::kRemainder: return Specialised<Remainder>(left, right);
    case NumericStep::kPower: return Specialised<Power>(left, right);
    default:
      return rightRounded ? ComparisonFunction<ExactComparison>(step.relation, left, right)
                          : ComparisonFunction<Comparison>(step.relation, left, right);
  }
}

EvalFunction VariableFunction(int16_t type) {
  switch (type) {
    case kReal: return &Leaf<RealVariable>;
    case kLongint: return &Leaf<LongintVariable>;
    case kInteger: return &Leaf<IntegerVariable>;
    default: return &OtherVariable;
  }
}

// SlotNode and variable steps both set word, so slot leaves count as variables here too.
bool IsVariableLeaf(const ExprNode& n) { return n.word != nullptr; }

// Rounding to REAL changes no variable's value (each is a REAL value, or a whole number that
// REAL holds exactly); a constant is rounded once here, unless rounding it is the run-time
// error, which must then happen where the walker meets it.
bool RoundedWhenBuilt(const ExprNode& operand, ExprNode& rounded) {
  // A variable leaf is copied unchanged. Nodes other than constants return false without touching
  // `rounded`, as does a constant that TryFromDouble rejects.
  if (IsVariableLeaf(operand)) {
    rounded = operand;
    return true;
  }
  Float48 value;
  if (operand.eval != &Leaf<Constant> || !Float48::TryFromDouble(operand.constant, value)) return false;
  rounded = operand;
  rounded.constant = value.ToDouble();
  return true;
}

bool IsNumericVariable(int16_t word, const Lexeme& lexeme) {
  // The word must classify as a local or global variable, and its recorded type must be numeric.
  return (word == kTokLocalVar || word == kTokGlobalVar) && IsNumericType(lexeme.spelling->variable.varType);
}

double CallResult(const ExprNode& n) { return n.call->Invoke(); }

}  // namespace

ExprNode ConstantNode(double value) {
  ExprNode node;
  node.eval = &Leaf<Constant>;
  node.constant = value;
  return node;
}

ExprNode SlotNode(const double* slot, const Lexeme& word) {
  ExprNode node;
  node.eval = &Leaf<SlotOperand>;
  node.slot = slot;
  node.word = &word;
  return node;
}

ExprNode CallNode(CompiledCall& call) {
  ExprNode node;
  node.eval = &CallResult;
  node.call = &call;
  return node;
}

ExprNode OperatorNode(NumericStep::Kind kind, const ExprNode& left, const ExprNode& right) {
  ExprNode node;
  // Only the addresses of left and right are stored, so both must outlive this node and must not
  // move.
  node.left = &left;
  node.right = &right;
  NumericStep step;
  step.kind = kind;
  node.eval = BinaryFunction(step, KindOf(left), KindOf(right), false);
  return node;
}

ExprNode RoundNode(const ExprNode& operand) {
  ExprNode node;
  node.left = &operand;
  node.eval = &Round;
  return node;
}

ExprNode ComparisonNode(int16_t relation, const ExprNode& roundedLeft, const ExprNode& right) {
  ExprNode node;
  node.left = &roundedLeft;
  node.right = &right;
  // The plain Comparison is always used here, so the right side is rounded at every evaluation,
  // even when it is a constant.
  node.eval = ComparisonFunction<Comparison>(relation, KindOf(roundedLeft), KindOf(right));
  return node;
}

const std::string& TextExpression::Evaluate() const {
  constexpr size_t kMaxTextLength = 65535;
  // The buffer is reused: clearing it drops the previous result, and a reference to the result
  // returned earlier now sees the new one.
  value.clear();
  bool first = true;
  for (const TextOperand& operand : operands) {
    const size_t start = value.size();
    switch (operand.kind) {
      case TextOperand::Kind::kLiteral: value.append(operand.literal); break;
      case TextOperand::Kind::kVariable: value.append(static_cast<const PString<255>*>(*operand.storage)->View()); break;
      case TextOperand::Kind::kCall: operand.call->AppendResult(value); break;
    }
    // Only the part appended by this operand is searched for a NUL, so the text built so far stays
    // intact. Literals were cut when they were stored.
    if (operand.kind != TextOperand::Kind::kLiteral) {
      if (size_t nul = value.find('\0', start); nul != std::string::npos) value.resize(nul);
    }
    // The first operand is never checked. For example, a second operand that brings the total to
    // 65536 characters raises the out-of-memory fault.
    if (!first && value.size() > kMaxTextLength) RunTimeError(RunTimeFault::kOutOfMemory);
    first = false;
  }
  return value;
}

void TextExpression::StoreInto(PString<255>& target) const {
  if (operands.size() != 1 || operands[0].kind == TextOperand::Kind::kCall) {
    target.Set(Evaluate());
    return;
  }
  const TextOperand& operand = operands[0];
  if (operand.kind == TextOperand::Kind::kLiteral) {
    target.Set(operand.literal);
    return;
  }
  const auto* source = static_cast<const PString<255>*>(*operand.storage);
  // The length is cut at the first NUL, as Evaluate cuts it: len 5 with a NUL at index 2 stores 2.
  size_t length = source->len;
  if (const void* nul = std::memchr(source->chars, 0, length)) length = static_cast<const char*>(nul) - source->chars;
  if (source == &target) {
    target.len = static_cast<uint8_t>(length);  // the characters are there already
    return;
  }
  target.Set(std::string_view(source->chars, length));
}

ExprNode NegateNode(const ExprNode& operand) {
  ExprNode node;
  node.left = &operand;
  node.eval = &Negate;
  return node;
}

std::unique_ptr<ExpressionTree> BuildExpressionTree(ScriptInterpreter& interp, const NumericShape& shape,
                                                    VariableSlots* slots) {
  auto tree = std::make_unique<ExpressionTree>();
  // Children are pointed to, so the nodes never move: room for one node a step, and for the
  // rounded constant a comparison may add.
  size_t comparisons = 0;
  // One node per step, plus one for the rounded right-side copy that each comparison may add. For
  // the steps a, b, compare, that is 3 + 1 = 4.
  for (const NumericStep& step : shape.steps) comparisons += step.kind == NumericStep::kCompare;
  tree->nodes.reserve(shape.steps.size() + comparisons);
  std::vector<const ExprNode*> stack;
  for (const NumericStep& step : shape.steps) {
    ExprNode node;
    switch (step.kind) {
      case NumericStep::kConstant:
        node.eval = &Leaf<Constant>;
        node.constant = step.value;
        break;
      case NumericStep::kVariable:
        node.word = step.word;
        if (slots) {
          // With slots, a word that has no slot rejects the whole tree. The type is recorded as 0
          // because the slot holds the type.
          node.slot = slots->SlotFor(*step.word);
          if (!node.slot) return nullptr;
          node.eval = &Leaf<SlotOperand>;
          tree->words.push_back(GuardedWord{step.word, 0});  // the slots keep the types
          break;
        }
        // Without slots, the word's current class decides. Its type is recorded in words alongside
        // it.
        if (!IsNumericVariable(CompiledPathAccess::ClassOf(interp, *step.word), *step.word)) return nullptr;
        node.varType = step.word->spelling->variable.varType;
        node.eval = VariableFunction(node.varType);
        tree->words.push_back(GuardedWord{step.word, node.varType});
        break;
      case NumericStep::kNegate:
      case NumericStep::kRound:
        node.left = stack.back();
        stack.pop_back();
        node.eval = step.kind == NumericStep::kNegate ? &Negate : &Round;
        // `node` itself is passed as the destination, so a variable operand, or a constant that
        // rounds, replaces this Round node with a copy of that leaf. In any other case the Round
        // node stays as it is.
        if (step.kind == NumericStep::kRound) RoundedWhenBuilt(*node.left, node);
        break;
      default: {
        // The right child is popped first because postfix pushes the left operand first: the steps
        // a, b, subtract give right = b.
        node.right = stack.back();
        stack.pop_back();
        node.left = stack.back();
        stack.pop_back();
        ExprNode rounded;
        const bool rightRounded = step.kind == NumericStep::kCompare && RoundedWhenBuilt(*node.right, rounded);
        // The rounded copy is appended as its own node, and the comparison points at it; the
        // original right node stays in the vector, but the comparison no longer points at it.
        if (rightRounded) {
          if (tree->nodes.size() == tree->nodes.capacity()) return nullptr;  // never: counted above
          tree->nodes.push_back(rounded);
          node.right = &tree->nodes.back();
        }
        node.eval = BinaryFunction(step, KindOf(*node.left), KindOf(*node.right), rightRounded);
      }
    }
    if (tree->nodes.size() == tree->nodes.capacity()) return nullptr;  // never: counted above
    tree->nodes.push_back(node);
    stack.push_back(&tree->nodes.back());
  }
  // Exactly one value must remain. It is the last node pushed, which is the root that
  // ExpressionTree::Evaluate reads as nodes.back().
  if (stack.size() != 1) return nullptr;
  return tree;
}

}  // namespace vortan
