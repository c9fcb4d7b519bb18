// How the object tool refuses its input: one line on standard error, "m3d: " first, naming
// the file and where in it the fault lies, then exit code 1.
#pragma once

#include <string>

namespace vortan::m3d {

inline constexpr int kFailureExitCode = 1;

[[noreturn]] void Fail(const std::string& message);
[[noreturn]] void FailInFile(const std::string& path, const std::string& message);
[[noreturn]] void FailAtLine(const std::string& path, int line, const std::string& message);

}  // namespace vortan::m3d
