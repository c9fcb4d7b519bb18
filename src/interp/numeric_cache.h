// The shape of a numeric expression made only of literals, variables, operators and
// parentheses, remembered where it starts; also of a condition that is one comparison of two
// such expressions. Its words are still classified each time it is evaluated; when one of
// them is no longer a numeric variable, the expression is read the long way, from its tokens.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "interp/lexeme_cache.h"

namespace vortan {

struct NumericStep {
  enum Kind : uint8_t {
    kConstant, kVariable, kAdd, kSubtract, kMultiply, kDivide, kRemainder, kPower, kNegate,
    kRound,   // the left side of a comparison, rounded to REAL
    kCompare  // the right side rounded to REAL, then compared with the left: 1 or 0
  };
  Kind kind = kConstant;
  int16_t relation = 0;      // kCompare: the relation's token code
  union {                    // a shape is kept for as long as the run: one of the two
    double value = 0;        // kConstant
    Lexeme* word;            // kVariable
  };
};
static_assert(sizeof(NumericStep) <= 16);

struct NumericShape {
  std::vector<NumericStep> steps;  // in evaluation order, operands before their operator
  int depth = 0;                   // stack depth needed
  int endLine = 0;                 // the position after the last token
  int endPos = 0;
  Lexeme* last = nullptr;          // the last token read
  Lexeme* lastText = nullptr;      // the last token read that set the token text
  Lexeme* after = nullptr;         // the token after the expression
  bool constant = false;           // made of numbers alone: no variables
  // Its compiled form, if the accelerator made one, and how often it was evaluated.
  mutable std::unique_ptr<CompiledCode> compiled;
  mutable uint8_t evaluations = 0;
};


}  // namespace vortan
