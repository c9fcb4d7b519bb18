// What the fuzz targets share: a quiet console and a throw-away working directory in which
// every input starts afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vortan::fuzz {

// Standard input reads as empty and standard output goes nowhere: the program reports its
// errors on standard output, and millions of reports would drown the fuzzer's own log.
void SilenceConsole();

// While it lives, the current directory is the throw-away working directory, emptied of
// whatever the last input left there; afterwards the directory the fuzzer was started in is
// current again, so that its corpus and artifact paths keep their meaning. (A crash leaves the
// working directory current: give the fuzzer an absolute -artifact_prefix.)
// The working directory is created once, under TMPDIR (or /tmp).
class WorkDirectoryVisit {
 public:
  WorkDirectoryVisit();
  ~WorkDirectoryVisit();
  WorkDirectoryVisit(const WorkDirectoryVisit&) = delete;
  WorkDirectoryVisit& operator=(const WorkDirectoryVisit&) = delete;

 private:
  int home_;
};

// Writes the input as a file in the current directory.
void WriteInputFile(const std::string& name, const uint8_t* data, size_t size);

}  // namespace vortan::fuzz
