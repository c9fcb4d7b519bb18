// Faults of the run-time support. Each ends the program with the console line
// "Runtime error N" and N as the exit code; the description is for people reading the code.
#pragma once

namespace vortan {

#define VORTAN_RUNTIME_ERRORS(X)                                                   \
  X(200, kDivisionByZero, "division by zero")                                     \
  X(202, kStackOverflow, "calls nested too deeply")                               \
  X(203, kOutOfMemory, "memory exhausted or a text grown past its limit")         \
  X(205, kFloatOverflow, "a REAL value outside the range")                        \
  X(207, kInvalidTruncation, "a value truncated outside the 32-bit integer range") \
  X(213, kIndexOutOfRange, "a table index out of range")                          \
  X(214, kTableFull, "a table full")                                              \
  X(217, kUnhandledFault, "an unexpected fault of the run-time support")

enum class RunTimeFault : int {
#define VORTAN_RUNTIME_ENUM(number, name, description) name = number,
  VORTAN_RUNTIME_ERRORS(VORTAN_RUNTIME_ENUM)
#undef VORTAN_RUNTIME_ENUM
};

}  // namespace vortan
