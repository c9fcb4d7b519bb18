// A remembered numeric shape turned into a tree of small evaluation functions, each one
// specialised for the kinds of its operands (a constant, a REAL, LONGINT or INTEGER variable,
// or any other node), so that evaluating it is a few direct calls instead of a walk over
// postfix steps. Every node performs exactly the operation the walker's step performs, in the
// same order: left operand, right operand, then the range check or the run-time error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/pstring.h"
#include "interp/accelerator.h"
#include "interp/interpreter.h"
#include "interp/numeric_cache.h"

namespace vortan {

struct ExprNode;
using EvalFunction = double (*)(const ExprNode& node);

// A call of a compiled routine inside an expression (plain_routine.h).
class CompiledCall {
 public:
  virtual ~CompiledCall() = default;
  virtual double Invoke() = 0;
};

// A call inside a text expression: a built-in function whose result is a text.
class CompiledTextCall {
 public:
  virtual ~CompiledTextCall() = default;
  virtual void AppendResult(std::string& out) = 0;
};

// One operand of a text expression: a literal, a STRING variable (its storage is where the
// region's slot points while the region runs) or a call.
struct TextOperand {
  enum class Kind : uint8_t { kLiteral, kVariable, kCall };
  Kind kind = Kind::kLiteral;
  std::string literal;              // cut at its first character with code 0 already
  void* const* storage = nullptr;   // a variable: where its slot keeps its storage
  CompiledTextCall* call = nullptr;
};

// Operands joined by "+", appended in order, each cut at its first character with code 0 as
// the walker cuts it; a text beyond 65535 characters is the heap-overflow error.
struct TextExpression {
  std::vector<TextOperand> operands;
  // The value is built here: nothing inside the expression can evaluate it again before it
  // has been used (a call inside it calls only built-in functions).
  mutable std::string value;
  const std::string& Evaluate() const;
  // Stores the value in a STRING as storing Evaluate() would; one variable or one literal is
  // copied straight from where it is.
  void StoreInto(PString<255>& target) const;
};

struct ExprNode {
  EvalFunction eval = nullptr;
  const ExprNode* left = nullptr;
  const ExprNode* right = nullptr;
  double constant = 0;
  const Lexeme* word = nullptr;  // a variable: its value is where the word's record points
  const double* slot = nullptr;  // or, in a region, in its slot
  CompiledCall* call = nullptr;  // a call: its result
  int16_t varType = 0;
};

// A word of the shape with the variable type the tree was specialised for.
struct GuardedWord {
  Lexeme* word;
  int16_t varType;
};

struct ExpressionTree : CompiledCode {
  std::vector<ExprNode> nodes;      // the root last
  std::vector<GuardedWord> words;   // in the order the walker classifies them
  int rebuilds = 0;                 // a shape whose variables keep changing type is given up
  std::vector<std::unique_ptr<CompiledCall>> calls;  // the calls its nodes make
  std::vector<std::unique_ptr<TextExpression>> texts;  // the text expressions in it
  const TextExpression* text = nullptr;  // a text value: its expression (no numeric root then)
  // Read from tokens: the token read last, and the last one that set the token text, where
  // the walker's reading of it leaves the reading position and the text.
  Lexeme* last = nullptr;
  Lexeme* lastText = nullptr;
  double Evaluate() const { return nodes.back().eval(nodes.back()); }
};

// Where a region keeps the values of its variables while it runs (plain_region.h).
class VariableSlots {
 public:
  // The slot of the numeric variable a word names; none when it names no such variable.
  virtual const double* SlotFor(Lexeme& word) = 0;

 protected:
  ~VariableSlots() = default;
};

// Nodes of a tree read from tokens instead of a shape, each doing what the walker's reading
// does: a number literal's value, a variable's slot, a call's result, the arithmetic
// operators (kAdd to kPower) with their range checks and run-time errors, and negation.
ExprNode ConstantNode(double value);
ExprNode SlotNode(const double* slot, const Lexeme& word);
ExprNode CallNode(CompiledCall& call);
ExprNode OperatorNode(NumericStep::Kind kind, const ExprNode& left, const ExprNode& right);
ExprNode NegateNode(const ExprNode& operand);
// A comparison of two numbers, each rounded to REAL, the left one before the right one is
// evaluated: 1 when it holds, else 0.
ExprNode RoundNode(const ExprNode& operand);
ExprNode ComparisonNode(int16_t relation, const ExprNode& roundedLeft, const ExprNode& right);

// Builds the tree of a shape whose variable words all classify as numeric variables now,
// classifying them in the walker's order; none when one of them does not. With slots, the
// slots decide what each word names, and the variables are read from them.
std::unique_ptr<ExpressionTree> BuildExpressionTree(ScriptInterpreter& interp, const NumericShape& shape,
                                                    VariableSlots* slots = nullptr);

}  // namespace vortan
