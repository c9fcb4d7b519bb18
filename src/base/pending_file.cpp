#include "base/pending_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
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

constexpr std::size_t kUniquePartLength = 6;  // the X's mkstemp fills in
// A cleaning run may remove a temporary file between its creation and its lock (when the
// clock's granularity makes it look older than that run); a new one is made then.
constexpr int kCreateAttempts = 3;

// ".NAME." in the folder of path: what every temporary file of that target begins with.
std::string TemporaryPrefixBeside(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, nameStart) + "." + path.substr(nameStart) + ".";
}

// ".NAME.XXXXXX": hidden, and unique once mkstemp fills in the X's.
std::string TemporaryNameBeside(const std::string& path) {
  return TemporaryPrefixBeside(path) + std::string(kUniquePartLength, 'X');
}

// Whether name is one mkstemp makes of ".NAME.XXXXXX": the prefix, then letters and digits.
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kUniquePartLength || !name.starts_with(prefix)) return false;
  const std::string_view unique = name.substr(prefix.size());
  return std::all_of(unique.begin(), unique.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool IsEarlier(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// A temporary file as this program leaves it: a regular file of the user's, with no other
// name, last changed before the run started.
bool LooksLeftOver(const struct stat& status, const timespec& startedAt) {
  return S_ISREG(status.st_mode) && status.st_uid == geteuid() && status.st_nlink == 1 &&
         IsEarlier(status.st_mtim, startedAt);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The lock tells a file some run is still writing from one a killed run left: the kernel
// lets go of a lock when its holder ends, however it ends.
void RemoveIfLeftOver(int folder, const char* name, const timespec& startedAt) {
  struct stat named {};
  if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !LooksLeftOver(named, startedAt))
    return;
  const int descriptor = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat opened {};
  if (fstat(descriptor, &opened) == 0 && SameFile(opened, named) &&
      LooksLeftOver(opened, startedAt) && flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
    unlinkat(folder, name, 0);
  }
  close(descriptor);
}

// A new temporary file from the pattern, locked for as long as it is open; -1 with errno set
// when none could be made.
int CreateLockedTemporary(std::string& name) {
  const std::string pattern = name;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    name = pattern;
    const int descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) return -1;
    // A file system without locks leaves the file unlocked: no run takes it for a leftover
    // there, since no run can lock it either.
    const bool taken = flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    struct stat status {};
    const bool removed = fstat(descriptor, &status) == 0 && status.st_nlink == 0;
    if (!taken && !removed) return descriptor;
    close(descriptor);
  }
  errno = EBUSY;
  return -1;
}

struct FolderCloser {
  void operator()(DIR* folder) const { closedir(folder); }
};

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
  const int descriptor = CreateLockedTemporary(name);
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
  // The name is given while the file is still open and locked, so that no run starting
  // meanwhile takes it for a leftover.
  bool named = false;
  if (error == 0 && !temporary_.empty()) {
    named = std::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!named) error = errno;
  }
  // Once named, the picture is whole on the disk (synced above), whatever the close says.
  if (std::fclose(stream_) != 0 && error == 0 && !named) error = errno;
  stream_ = nullptr;
  if (named) temporary_.clear();
  if (error != 0) {
    Discard();
    return Fail(error);
  }
  return true;
}

void PendingFile::Discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

void PendingFile::RemoveLeftovers(const std::string& target, const timespec& startedAt) {
  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return;  // written directly, never under another name
  const std::string prefix = TemporaryPrefixBeside(exists ? ResolvedPath(target) : target);
  const std::size_t slash = prefix.rfind('/');
  const std::string folderName = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
  const std::string namePrefix = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
  const std::unique_ptr<DIR, FolderCloser> folder(opendir(folderName.c_str()));
  if (folder == nullptr) return;
  while (const dirent* entry = readdir(folder.get())) {
    if (IsTemporaryName(entry->d_name, namePrefix)) {
      RemoveIfLeftOver(dirfd(folder.get()), entry->d_name, startedAt);
    }
  }
}

}  // namespace vortan
