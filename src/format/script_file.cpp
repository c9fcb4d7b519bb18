#include "format/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vortan {

namespace {

constexpr mode_t kPermissionBits = 07777;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool Failed(std::string& reason) {
  reason = std::strerror(errno);
  return false;
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The file a name stands for: a symbolic link is replaced by what it leads to.
bool ResolveTarget(const std::string& path, std::string& target, std::string& reason) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return Failed(reason);
  target = resolved;
  return true;
}

// The target is a full path, so it has a folder.
std::string TemporaryNameBeside(const std::string& target) {
  const std::size_t slash = target.find_last_of('/');
  return target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".XXXXXX";
}

// Writes the temporary file; on failure it is removed again.
bool WriteTemporary(std::string& temporary, std::string_view contents, mode_t mode, std::string& reason) {
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return Failed(reason);
  bool written = WriteAll(fd, contents) && fchmod(fd, mode & kPermissionBits) == 0;
  if (!written) Failed(reason);
  if (close(fd) != 0 && written) written = Failed(reason);
  if (!written) unlink(temporary.c_str());
  return written;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& contents, std::string& reason) {
  const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
  if (!in) return Failed(reason);
  contents.clear();
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) contents.append(buffer, got);
  if (std::ferror(in.get())) return Failed(reason);
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view contents, std::string& reason) {
  std::string target;
  if (!ResolveTarget(path, target, reason)) return false;
  struct stat status {};
  if (stat(target.c_str(), &status) != 0) return Failed(reason);
  std::string temporary = TemporaryNameBeside(target);
  if (!WriteTemporary(temporary, contents, status.st_mode, reason)) return false;
  if (rename(temporary.c_str(), target.c_str()) == 0) return true;
  Failed(reason);
  unlink(temporary.c_str());
  return false;
}

}  // namespace vortan
