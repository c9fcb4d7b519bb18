// Opening a name beneath a root directory so that nothing outside the root can be reached:
// not by an absolute name, not by ".." past the root, not through a symbolic link.
#pragma once

#include <string>

namespace vortan {

// How a name is kept beneath the root.
enum class BeneathMethod {
  // The kernel resolves the whole name (openat2 with RESOLVE_BENEATH): ".." and symbolic
  // links are followed as long as they stay beneath the root.
  kKernel,
  // One component at a time with openat: ".." only while it stays beneath the root, and no
  // symbolic link at all, wherever it points. For kernels without openat2.
  kWalk,
};

// Why a name was refused rather than tried.
enum class Refusal {
  kNone,
  kAbsolute,  // an absolute name
  kOutside,   // ".." or a symbolic link leads out of the root
  kSymlink,   // a symbolic link, which the walk never follows
  // A device, a FIFO or a socket: the sandbox opens regular files only (a name inside the
  // root may still stand for a device, which the name alone does not show).
  kNotRegularFile,
};

// An owned file descriptor, closed when it goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  int Release();

 private:
  int fd_ = -1;
};

// The outcome of an open beneath the root: an open descriptor, or the system's error code of
// an ordinary failure, or a refusal.
struct BeneathOpen {
  FileDescriptor fd;
  int error = 0;
  Refusal refusal = Refusal::kNone;
};

// Whether the kernel offers openat2 with RESOLVE_BENEATH (a kernel may lack it, or a seccomp
// filter may forbid it).
bool KernelResolvesBeneath(int root_fd);

// Opens path, relative to root_fd, with open(2) flags (new files get mode 0666 less the umask).
// The path must not be absolute; a trailing "/" asks for a directory.
BeneathOpen OpenBeneath(int root_fd, const std::string& path, int flags, BeneathMethod method);

}  // namespace vortan
