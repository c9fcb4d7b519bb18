// Every fault the interpreter detects leaves through here: a code becomes its message, the
// message is reported with the line and position, and the run ends with exit code 100.
#include <cstdio>

#include "base/exit.h"
#include "interp/interpreter.h"

namespace vortan {

namespace {
constexpr size_t kMaxMessageLength = 255;

// Codes 1 to 44; "%s" marks where the extra text goes.
constexpr const char* kMessages[] = {
    nullptr,
    "Procedure %s not defined.",
    "Module Keyword or Name is Expected.",
    "Module %s Could not be loaded.",
    "Dynamic Function %s Not Found.",
    "String is not terminated on this line.",
    "Improper place for \".\".",
    "Multiple E characters are not allowed.",
    "Syntax Error or Illegal statement.",
    "Remark not closed before end of file.",
    "Internal : Unbalanced Push/Pop position.",
    "Expecting \")\" Character.",
    "Variable Type Mismatch, Numeric expected.",
    "Expression Type Mismatch, Numeric expected.",
    "Function Type Mismatch, Numeric expected.",
    "%s - Duplicate Symbol Definition.",
    "EndVar Token Expected.",
    "Expression Type Mismatch, Pointer expected.",
    "Expression Type Mismatch, String expected.",
    "Expression Type Mismatch, Boolean expected.",
    "Expression Type Mismatch, Char expected.",
    "Unknown Type",
    "%s Expected.",
    "Variable Type Mismatch, String expected.",
    "Function Type Mismatch, String expected.",
    "Can not assign a value to a constant.",
    "Variable Expected.",
    "Function Execution Failed.",
    "Opeartor Expected.",
    "Function Type Mismatch, Boolean expected.",
    "Var Type Mismatch, Boolean expected.",
    "Endif Expected.",
    "Un-Balanced Loop/Call - Last Was Not While.",
    "EndWhile or WEND Expected.",
    "To or Downto Expected.",
    "Un-Balanced Loop/Call - Last Was Not For.",
    "EndFor Expected.",
    "Un-Balanced Loop/Call - Last Was Not Repeat.",
    "Variable Type Mismatch, File expected.",
    "SysProc Not Implemented Yet.",
    "Can Not Read This Variable Type.",
    "Can Not Continue Un-recognized Loop.",
    "String or Numeric Expression expected.",
    "Variable Type Mismatch, Pointer expected.",
    "Function Type Mismatch, Pointer expected.",
};
constexpr int kMessageCount = static_cast<int>(std::size(kMessages));
}  // namespace

std::string ErrorMessage(int code, std::string_view extra) {
  if (code < 1 || code >= kMessageCount) return "Unknown Error";
  std::string_view pattern = kMessages[code];
  std::string message;
  if (size_t at = pattern.find("%s"); at != std::string_view::npos) {
    message.append(pattern.substr(0, at)).append(extra).append(pattern.substr(at + 2));
  } else {
    message = pattern;
  }
  if (message.size() > kMaxMessageLength) message.resize(kMaxMessageLength);
  return message;
}

void ScriptInterpreter::RaiseError(int code, std::string_view extra) {
  ReportError(ErrorMessage(code, extra));
  Terminate(100);  // not reached: a report ends the run
}

void ScriptInterpreter::Raise(int code, std::string_view extra) {
  RaiseError(code, extra);
  Terminate(100);
}

void ScriptInterpreter::ReportError(std::string_view message) {
  if (ErrorFlag) Terminate(100);  // only the first fault is reported
  ErrorFlag = true;
  std::printf("Interpreter Error on line %d offset %d\n", LineNo, LinePos);
  std::printf("Error recieved : %.*s\n", static_cast<int>(std::min(message.size(), kMaxMessageLength)),
              message.data());
  Terminate(100);
}

}  // namespace vortan
