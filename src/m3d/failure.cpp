#include "m3d/failure.h"

#include <cstdio>

#include "base/exit.h"
#include "base/printable.h"

namespace vortan::m3d {

void Fail(const std::string& message) {
  // Whatever was already printed comes before the message, as it happened.
  std::fflush(stdout);
  std::fprintf(stderr, "m3d: %s\n", Printable(message).c_str());
  Terminate(kFailureExitCode);
}

void FailInFile(const std::string& path, const std::string& message) {
  Fail(path + ": " + message);
}

void FailAtLine(const std::string& path, int line, const std::string& message) {
  Fail(path + ":" + std::to_string(line) + ": " + message);
}

}  // namespace vortan::m3d
