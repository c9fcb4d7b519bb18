#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace vortan::fuzz {

namespace {

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::abort();
}

void Redirect(int stream, int flags) {
  const int device = open("/dev/null", flags);
  if (device < 0 || dup2(device, stream) < 0) Fail("fuzz: /dev/null");
  close(device);
}

const std::filesystem::path& WorkDirectory();

// A run that ends normally leaves nothing behind; after a crash the directory is kept.
void RemoveWorkDirectory() {
  std::error_code error;
  std::filesystem::remove_all(WorkDirectory(), error);
}

const std::filesystem::path& WorkDirectory() {
  // Never destroyed: the exit handler still needs it after static objects are gone.
  static const auto* const directory = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/vortan-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) Fail("fuzz: working directory");
    std::atexit(RemoveWorkDirectory);
    return new std::filesystem::path(pattern);
  }();
  return *directory;
}

}  // namespace

void SilenceConsole() {
  std::fflush(stdout);
  Redirect(STDIN_FILENO, O_RDONLY);
  Redirect(STDOUT_FILENO, O_WRONLY);
}

WorkDirectoryVisit::WorkDirectoryVisit() : home_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (home_ < 0) Fail("fuzz: current directory");
  const std::filesystem::path& directory = WorkDirectory();
  if (chdir(directory.c_str()) != 0) Fail("fuzz: entering the working directory");
  std::error_code error;
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    left.push_back(entry.path());
  }
  for (const auto& path : left) std::filesystem::remove_all(path, error);
}

// Scripts change directory themselves, so the way back is by the directory, not its name.
WorkDirectoryVisit::~WorkDirectoryVisit() {
  if (fchdir(home_) != 0) Fail("fuzz: leaving the working directory");
  close(home_);
}

void WriteInputFile(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  file.close();
  if (!file) Fail("fuzz: writing the input file");
}

}  // namespace vortan::fuzz
