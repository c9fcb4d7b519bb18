// The interpreter's coded errors: one row per code, its name in the program and its message.
// "%s" marks where a caller's extra text goes (codes 1, 3, 4, 15 and 22 take one).
#pragma once

#include <cstdint>

namespace vortan {

// Each X(code, name, message) row is expanded by the macro passed in as X: the enum below builds
// its enumerators from it, and errors.cpp uses it for the largest code and the message table. The
// enum value and the message slot both come from the same row, so a row's number fixes both. A row
// whose code is larger than any other grows the table to that code plus one. A number left out
// between rows leaves a null slot, which ErrorMessage reports as "Unknown Error".
#define VORTAN_INTERPRETER_ERRORS(X)                                                  \
  X(1, kProcedureNotDefined, "Procedure %s not defined.")                             \
  X(2, kModuleExpected, "Module Keyword or Name is Expected.")                        \
  X(3, kModuleNotLoaded, "Module %s Could not be loaded.")                            \
  X(4, kDynamicFunctionNotFound, "Dynamic Function %s Not Found.")                    \
  X(5, kStringNotTerminated, "String is not terminated on this line.")                \
  X(6, kImproperPoint, "Improper place for \".\".")                                   \
  X(7, kMultipleExponents, "Multiple E characters are not allowed.")                  \
  X(8, kSyntaxError, "Syntax Error or Illegal statement.")                            \
  X(9, kRemarkNotClosed, "Remark not closed before end of file.")                     \
  X(10, kUnbalancedPushPop, "Internal : Unbalanced Push/Pop position.")               \
  X(11, kRightParenExpected, "Expecting \")\" Character.")                            \
  X(12, kNumericVariableExpected, "Variable Type Mismatch, Numeric expected.")        \
  X(13, kNumericExpressionExpected, "Expression Type Mismatch, Numeric expected.")    \
  X(14, kNumericFunctionExpected, "Function Type Mismatch, Numeric expected.")        \
  X(15, kDuplicateSymbol, "%s - Duplicate Symbol Definition.")                        \
  X(16, kEndVarExpected, "EndVar Token Expected.")                                    \
  X(17, kPointerExpressionExpected, "Expression Type Mismatch, Pointer expected.")    \
  X(18, kStringExpressionExpected, "Expression Type Mismatch, String expected.")      \
  X(19, kBooleanExpressionExpected, "Expression Type Mismatch, Boolean expected.")    \
  X(20, kCharExpressionExpected, "Expression Type Mismatch, Char expected.")          \
  X(21, kUnknownType, "Unknown Type")                                                 \
  X(22, kTokenExpected, "%s Expected.")                                               \
  X(23, kStringVariableExpected, "Variable Type Mismatch, String expected.")          \
  X(24, kStringFunctionExpected, "Function Type Mismatch, String expected.")          \
  X(25, kAssignToConstant, "Can not assign a value to a constant.")                   \
  X(26, kVariableExpected, "Variable Expected.")                                      \
  X(27, kFunctionFailed, "Function Execution Failed.")                                \
  X(28, kOperatorExpected, "Opeartor Expected.")                                      \
  X(29, kBooleanFunctionExpected, "Function Type Mismatch, Boolean expected.")        \
  X(30, kBooleanVariableExpected, "Var Type Mismatch, Boolean expected.")             \
  X(31, kEndifExpected, "Endif Expected.")                                            \
  X(32, kLastWasNotWhile, "Un-Balanced Loop/Call - Last Was Not While.")              \
  X(33, kWendExpected, "EndWhile or WEND Expected.")                                  \
  X(34, kToOrDowntoExpected, "To or Downto Expected.")                                \
  X(35, kLastWasNotFor, "Un-Balanced Loop/Call - Last Was Not For.")                  \
  X(36, kEndforExpected, "EndFor Expected.")                                          \
  X(37, kLastWasNotRepeat, "Un-Balanced Loop/Call - Last Was Not Repeat.")            \
  X(38, kFileVariableExpected, "Variable Type Mismatch, File expected.")              \
  X(39, kSysProcNotImplemented, "SysProc Not Implemented Yet.")                       \
  X(40, kCannotReadType, "Can Not Read This Variable Type.")                          \
  X(41, kUnrecognisedLoop, "Can Not Continue Un-recognized Loop.")                    \
  X(42, kStringOrNumericExpected, "String or Numeric Expression expected.")           \
  X(43, kPointerVariableExpected, "Variable Type Mismatch, Pointer expected.")        \
  X(44, kPointerFunctionExpected, "Function Type Mismatch, Pointer expected.")

// The values are exactly the codes in the list, so static_cast<int>(error) is the index
// ErrorMessage reads in its table. For example, kSyntaxError casts to 8 and finds "Syntax Error or
// Illegal statement.". Any value below 1 or above the largest code gives "Unknown Error" rather
// than an out-of-range read. The underlying type is int16_t, so every code has to fit in that
// range.
enum class Error : int16_t {
// Each row becomes "name = code,", for example "kModuleExpected = 2,". The comma the last row
// leaves is allowed before the closing brace.
#define VORTAN_ERROR_ENUM(code, name, message) name = code,
  // Expanding the list here defines one enumerator per row, in the list's order. The helper macro
  // is undefined at once, so the name VORTAN_ERROR_ENUM stays free for other files that include
  // this header.
  VORTAN_INTERPRETER_ERRORS(VORTAN_ERROR_ENUM)
#undef VORTAN_ERROR_ENUM
};

}  // namespace vortan
