/*
 * Formats points as text and writes the tool's output. Any failed write, flush or close ends the
 * run through Fail or FailInFile with the system's reason.
 */
#include "m3d/text_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "m3d/failure.h"
#include "m3d/real_text.h"

namespace vortan::m3d {

std::string PointText(const Point3D& p) {
  return FormatReal(p.x) + " " + FormatReal(p.y) + " " + FormatReal(p.z);
}

void WriteStandardOutput(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
      std::fflush(stdout) != 0) {
    // The flush makes buffered output that cannot be written fail here, where a message can still
    // be given.
    Fail(std::string("cannot write standard output: ") + std::strerror(errno));
  }
}

void WriteTextFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) FailInFile(path, std::string("cannot create: ") + std::strerror(errno));
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // errno is kept from the write, since fclose may change it. A failed close after a good write
  // reports the errno that fclose left.
  const int writeError = errno;
  if (std::fclose(file) != 0 || !written) {
    FailInFile(path, std::string("cannot write: ") + std::strerror(written ? errno : writeError));
  }
}

}  // namespace vortan::m3d
