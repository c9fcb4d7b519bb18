// A faster way to run what the token walker has already read: the interpreter asks it first
// at the start of each statement and for each remembered numeric shape, and reads the tokens
// itself whenever it declines. Whatever it runs must leave the interpreter exactly as the
// walker would have: the same values, reading position, current token, table buffers and
// errors. The interpreter runs without one (the plain walker) unless one is installed.
#pragma once

#include <cstdint>

namespace vortan {

struct Lexeme;
struct NumericShape;
struct RoutineRecord;

// What a statement's or a shape's compiled form is kept as, beside the lexeme or shape it was
// built from, so that it lives and dies with them (a new script load forgets both).
struct CompiledCode {
  virtual ~CompiledCode() = default;
};

class Accelerator {
 public:
  virtual ~Accelerator() = default;
  // Runs the statement that starts with this token; false when the walker must run it (the
  // interpreter is then untouched, apart from the table look-ups the walker repeats).
  virtual bool RunStatement(Lexeme& first) = 0;
  // Evaluates a remembered numeric shape or condition as RunShape would; false to leave it
  // to RunShape.
  virtual bool RunShape(const NumericShape& shape, double& result, int16_t& next) = 0;
  // Runs the body of the script routine just entered (its frame made, its parameters stored,
  // the reading position at its first statement) up to its closing keyword, leaving the
  // reading position before it; false when the walker must run it.
  virtual bool RunRoutineBody(const RoutineRecord& routine) = 0;
};

}  // namespace vortan
