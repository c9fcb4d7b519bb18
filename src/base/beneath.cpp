#include "base/beneath.h"

#include <fcntl.h>
#ifndef __EMSCRIPTEN__
#include <linux/openat2.h>
#endif
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

namespace vortan {

namespace {

constexpr mode_t kNewFileMode = 0666;  // the umask takes away what the user does not want
// openat2 answers EAGAIN when a rename raced with resolving ".."; trying again settles it.
constexpr int kRaceRetries = 8;

BeneathOpen Opened(int fd) { return {FileDescriptor(fd), 0, Refusal::kNone}; }
BeneathOpen Failed(int error) { return {FileDescriptor(), error, Refusal::kNone}; }
BeneathOpen Refused(Refusal why) { return {FileDescriptor(), 0, why}; }

#ifdef __EMSCRIPTEN__
// The browser's file system has no openat2: the names are walked one at a time there.
long CallOpenat2(int /*dir_fd*/, const char* /*path*/, int /*flags*/, uint64_t /*resolve*/) {
  errno = ENOSYS;
  return -1;
}

constexpr uint64_t kBeneath = 0;
#else
long CallOpenat2(int dir_fd, const char* path, int flags, uint64_t resolve) {
  open_how how{};
  how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & O_CREAT) != 0 ? kNewFileMode : 0;
  how.resolve = resolve;
  return syscall(SYS_openat2, dir_fd, path, &how, sizeof how);
}

// Magic links (/proc/N/fd/...) lead anywhere, so they are not followed either.
constexpr uint64_t kBeneath = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
#endif

BeneathOpen KernelOpen(int root_fd, const std::string& path, int flags) {
  int error = EAGAIN;
  for (int attempt = 0; attempt < kRaceRetries && error == EAGAIN; ++attempt) {
    const long fd = CallOpenat2(root_fd, path.c_str(), flags, kBeneath);
    if (fd >= 0) return Opened(static_cast<int>(fd));
    error = errno;
  }
  return error == EXDEV ? Refused(Refusal::kOutside) : Failed(error);
}

bool IsSymlink(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsSymlinkAt(int dir_fd, const std::string& name) {
  struct stat info;
  return fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

bool IsDirectory(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

// Opens one component without following it. O_NOFOLLOW makes an ordinary open of a link
// fail with ELOOP (ENOTDIR when a directory was asked for); an O_PATH open takes the link
// itself, which the check after it catches.
BeneathOpen OpenComponent(int dir_fd, const std::string& name, int flags) {
  const int fd = openat(dir_fd, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
  if (fd < 0) {
    const int error = errno;
    const bool link = error == ELOOP || (error == ENOTDIR && IsSymlinkAt(dir_fd, name));
    return link ? Refused(Refusal::kSymlink) : Failed(error);
  }
  FileDescriptor opened(fd);
  if (IsSymlink(fd)) return Refused(Refusal::kSymlink);
  return Opened(opened.Release());
}

// The components of a path; empty ones and "." change nothing and are left out.
std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// Walks the directories of the path from the root, keeping every one it passed through so
// that ".." goes back to the one before; ".." at the root would leave it.
BeneathOpen WalkOpen(int root_fd, const std::string& path, int flags) {
  std::vector<std::string> parts = Components(path);
  std::string last = ".";  // a path that ends in ".." (or names the root) opens where it ends
  if (!parts.empty() && parts.back() != "..") {
    last = parts.back();
    parts.pop_back();
  }
  std::vector<FileDescriptor> passed;
  const auto here = [&] { return passed.empty() ? root_fd : passed.back().Get(); };
  for (const std::string& part : parts) {
    if (part == "..") {
      if (passed.empty()) return Refused(Refusal::kOutside);
      passed.pop_back();
      continue;
    }
    BeneathOpen step = OpenComponent(here(), part, O_PATH);
    if (!step.fd.IsOpen()) return step;
    if (!IsDirectory(step.fd.Get())) return Failed(ENOTDIR);
    passed.push_back(std::move(step.fd));
  }
  const bool wantsDirectory = !path.empty() && path.back() == '/';
  return OpenComponent(here(), last, flags | (wantsDirectory ? O_DIRECTORY : 0));
}

}  // namespace

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

int FileDescriptor::Release() { return std::exchange(fd_, -1); }

bool KernelResolvesBeneath(int root_fd) {
  const long fd = CallOpenat2(root_fd, ".", O_PATH | O_DIRECTORY, kBeneath);
  if (fd < 0) return false;
  close(static_cast<int>(fd));
  return true;
}

BeneathOpen OpenBeneath(int root_fd, const std::string& path, int flags, BeneathMethod method) {
  if (!path.empty() && path.front() == '/') return Refused(Refusal::kAbsolute);
  if (method == BeneathMethod::kKernel) return KernelOpen(root_fd, path, flags);
  return WalkOpen(root_fd, path, flags);
}

}  // namespace vortan
