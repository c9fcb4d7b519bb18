// Writing the tool's text: to standard output or to a file, with every write checked, since a
// full disk must not pass for success.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "anim3d/transform.h"
#include "m3d/failure.h"
#include "m3d/real_text.h"

namespace vortan::m3d {

inline std::string PointText(const Point3D& p) {
  return FormatReal(p.x) + " " + FormatReal(p.y) + " " + FormatReal(p.z);
}

inline void WriteStandardOutput(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
      std::fflush(stdout) != 0) {
    Fail(std::string("cannot write standard output: ") + std::strerror(errno));
  }
}

inline void WriteTextFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) FailInFile(path, std::string("cannot create: ") + std::strerror(errno));
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const int writeError = errno;
  if (std::fclose(file) != 0 || !written) {
    FailInFile(path, std::string("cannot write: ") + std::strerror(written ? errno : writeError));
  }
}

}  // namespace vortan::m3d
