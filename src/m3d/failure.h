// How the object tool refuses its input: one line on standard error, "m3d: " first, naming
// the file and where in it the fault lies, then exit code 1.
#pragma once

#include <cstdio>
#include <string>

#include "base/exit.h"

namespace vortan::m3d {

inline constexpr int kFailureExitCode = 1;

[[noreturn]] inline void Fail(const std::string& message) {
  // Whatever was already printed comes before the message, as it happened.
  std::fflush(stdout);
  std::fprintf(stderr, "m3d: %s\n", message.c_str());
  Terminate(kFailureExitCode);
}

[[noreturn]] inline void FailInFile(const std::string& path, const std::string& message) {
  Fail(path + ": " + message);
}

[[noreturn]] inline void FailAtLine(const std::string& path, int line, const std::string& message) {
  Fail(path + ":" + std::to_string(line) + ": " + message);
}

}  // namespace vortan::m3d
