// Numeric expressions that call plain functions, read from their tokens into a tree of the
// same nodes as a shape's. The walker reads such an expression the long way (a call is never
// part of a shape); the tree does the same steps in the same order.
#pragma once

#include <memory>

#include "compile/plain_routine.h"

namespace vortan {

// The expression that starts after `before`, all on before's line, in `scope` (a routine's
// body); `after` is the token after it. None when it is not made of numbers, the scope's
// variables, the arithmetic operators and calls of plain functions with their arguments.
std::unique_ptr<ExpressionTree> ReadCallExpression(ScriptInterpreter& interp, PlainRoutines& all,
                                                   PlainScope& scope, const Lexeme& before, Lexeme*& after);

}  // namespace vortan
