#include "base/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vortan {

namespace {

constexpr mode_t kNewFileMode = 0666;  // before the umask, as for any file the program creates
constexpr mode_t kPermissionBits = 07777;

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// ".NAME.XXXXXX" in the folder of path: hidden, and unique once mkstemp fills in the X's.
std::string TemporaryNameBeside(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, nameStart) + "." + path.substr(nameStart) + ".XXXXXX";
}

// The file a symbolic link points to is replaced, not the link.
std::string ResolvedPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace

PendingFile::PendingFile(std::string target) : target_(std::move(target)) {}

PendingFile::~PendingFile() { Discard(); }

bool PendingFile::Fail(int errorNumber) {
  error_ = std::strerror(errorNumber != 0 ? errorNumber : EIO);
  return false;
}

bool PendingFile::Open() {
  struct stat existing {};
  const bool exists = stat(target_.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    stream_ = std::fopen(target_.c_str(), "wb");
    return stream_ != nullptr || Fail(errno);
  }
  if (exists) target_ = ResolvedPath(target_);
  std::string name = TemporaryNameBeside(target_);
  const int descriptor = mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) return Fail(errno);
  temporary_ = std::move(name);
  // mkostemp creates the file for its owner only; the picture gets the mode the file it
  // replaces had, or the one a newly created file gets.
  const mode_t mode = exists ? existing.st_mode & kPermissionBits : kNewFileMode & ~CurrentUmask();
  fchmod(descriptor, mode);  // on failure the file merely stays private
  stream_ = fdopen(descriptor, "wb");
  if (stream_ != nullptr) return true;
  const int error = errno;
  close(descriptor);
  Discard();
  return Fail(error);
}

bool PendingFile::Commit() {
  if (stream_ == nullptr) return false;
  int error = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) error = errno != 0 ? errno : EIO;
  // The data reaches the disk before the name does, so that even a crash of the whole
  // system cannot leave the target empty.
  if (error == 0 && !temporary_.empty() && fsync(fileno(stream_)) != 0) error = errno;
  if (std::fclose(stream_) != 0 && error == 0) error = errno;
  stream_ = nullptr;
  if (error == 0 && !temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    Discard();
    return Fail(error);
  }
  temporary_.clear();
  return true;
}

void PendingFile::Discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace vortan
