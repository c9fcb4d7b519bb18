// Every fault the interpreter detects leaves through here: a code becomes its message, the
// message is reported with the line and position, and the run ends with exit code 100.
#include <algorithm>
#include <array>
#include <cstdio>

#include "base/exit.h"
#include "interp/interpreter.h"

namespace vortan {

namespace {
constexpr size_t kMaxMessageLength = 255;

constexpr int kLargestCode = [] {
  int largest = 0;
#define VORTAN_ERROR_CODE(code, name, message) largest = std::max(largest, code);
  VORTAN_INTERPRETER_ERRORS(VORTAN_ERROR_CODE)
#undef VORTAN_ERROR_CODE
  return largest;
}();

// Indexed by code; codes the list leaves out have no message.
constexpr auto kMessages = [] {
  std::array<const char*, kLargestCode + 1> messages{};
#define VORTAN_ERROR_MESSAGE(code, name, message) messages[code] = message;
  VORTAN_INTERPRETER_ERRORS(VORTAN_ERROR_MESSAGE)
#undef VORTAN_ERROR_MESSAGE
  return messages;
}();
constexpr int kMessageCount = static_cast<int>(kMessages.size());
}  // namespace

std::string ErrorMessage(Error error, std::string_view extra) {
  const int code = static_cast<int>(error);
  if (code < 1 || code >= kMessageCount || kMessages[code] == nullptr) return "Unknown Error";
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

void ScriptInterpreter::RaiseError(Error code, std::string_view extra) {
  ReportError(ErrorMessage(code, extra));
  Terminate(100);  // not reached: a report ends the run
}

void ScriptInterpreter::Raise(Error code, std::string_view extra) {
  RaiseError(code, extra);
  Terminate(100);
}

void ScriptInterpreter::ReportError(std::string_view message) {
  if (ErrorFlag) Terminate(100);  // only the first fault is reported
  NoteFaultBeforeReport(message);
  ErrorFlag = true;
  std::printf("Interpreter Error on line %d offset %d\n", LineNo, LinePos);
  std::printf("Error recieved : %.*s\n", static_cast<int>(std::min(message.size(), kMaxMessageLength)),
              message.data());
  ReportFaultPlace(message.substr(0, kMaxMessageLength));
  Terminate(100);
}

}  // namespace vortan
