#include "base/sandbox.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "base/printable.h"

namespace vortan {

namespace {

constexpr mode_t kNewDirectoryMode = 0777;  // less the umask, as mkdir(2) gives it
constexpr int kDirectoryLookup = O_PATH | O_DIRECTORY;
constexpr int kRefusedError = EACCES;
// Opening a FIFO or a device must neither wait nor make a terminal the controlling one.
constexpr int kWithoutWaiting = O_NONBLOCK | O_NOCTTY;
// What UnfitFile says of a device, a FIFO or a socket: no error code of the system.
constexpr int kNotRegular = -1;

const char* OperationName(SandboxOperation operation) {
  switch (operation) {
    case SandboxOperation::kReset:
      return "reset";
    case SandboxOperation::kRewrite:
      return "rewrite";
    case SandboxOperation::kAppend:
      return "append";
    case SandboxOperation::kLoadObject:
      return "load3dObject";
    case SandboxOperation::kSaveObject:
      return "save of object";
    case SandboxOperation::kChangeDirectory:
      return "chdir";
    case SandboxOperation::kMakeDirectory:
      return "mkdir";
    case SandboxOperation::kRemoveDirectory:
      return "rmDir";
  }
  return "access";
}

std::string ReasonText(Refusal why, const std::string& root) {
  switch (why) {
    case Refusal::kAbsolute:
      return "absolute path; only relative names are allowed inside " + root;
    case Refusal::kSymlink:
      return "symbolic link, not followed inside " + root;
    case Refusal::kNotRegularFile:
      return "not a regular file inside " + root;
    case Refusal::kOutside:
    case Refusal::kNone:
      break;
  }
  return "outside " + root;
}

// The open(2) flags of an fopen mode: reading, writing from empty, or updating in place.
int OpenFlagsOf(std::string_view fopen_mode) {
  if (fopen_mode.find('+') != std::string_view::npos) return O_RDWR;
  if (fopen_mode.starts_with('w')) return O_WRONLY | O_CREAT | O_TRUNC;
  return O_RDONLY;
}

bool IsAbsolute(const std::string& name) { return !name.empty() && name.front() == '/'; }

bool IsDotOrDotDot(const std::string& name) { return name == "." || name == ".."; }

// The path the kernel has for an open descriptor; nothing when /proc cannot tell.
std::optional<std::string> KernelPathOf(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  char buffer[PATH_MAX];
  const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return std::nullopt;
  return std::string(buffer, static_cast<size_t>(length));
}

// 0 for a regular file; EISDIR for a directory, kNotRegular for a device, a FIFO or a
// socket, or the system's error code when the file cannot be looked at.
int UnfitFile(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0) return errno;
  if (S_ISREG(info.st_mode)) return 0;
  return S_ISDIR(info.st_mode) ? EISDIR : kNotRegular;
}

// The opened regular file as a stream that reads and writes as usual (blocking again); the
// stream owns the descriptor. nullptr with errno set on failure.
std::FILE* StreamOf(FileDescriptor& file, const char* fopen_mode) {
  const int flags = fcntl(file.Get(), F_GETFL);
  if (flags < 0 || fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return nullptr;
  std::FILE* stream = fdopen(file.Get(), fopen_mode);
  if (stream != nullptr) file.Release();
  return stream;
}

bool SameFile(int a, int b) {
  struct stat first;
  struct stat second;
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// The path with "." and ".." worked out by the names alone; nothing when it climbs past its
// start.
std::optional<std::string> LexicalPath(std::string_view path) {
  std::vector<std::string_view> kept;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (part == "..") {
      if (kept.empty()) return std::nullopt;
      kept.pop_back();
    } else if (!part.empty() && part != ".") {
      kept.push_back(part);
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  std::string joined;
  for (std::string_view part : kept) {
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return joined;
}

struct LastComponent {
  std::string parent;  // "." when the path has a single component
  std::string name;
};

// Splits off the last component; trailing slashes belong to no component.
LastComponent SplitLast(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

int MakeDirectoryAt(int dir_fd, const char* name) {
  return mkdirat(dir_fd, name, kNewDirectoryMode) == 0 ? 0 : errno;
}

int RemoveDirectoryAt(int dir_fd, const char* name) {
  return unlinkat(dir_fd, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

}  // namespace

Sandbox::Sandbox(FileDescriptor root, std::string root_path, BeneathMethod method)
    : root_(std::move(root)), root_path_(std::move(root_path)), method_(method) {}

std::unique_ptr<Sandbox> Sandbox::Open(const std::string& directory, int& error,
                                       std::optional<BeneathMethod> method) {
  FileDescriptor root(open(directory.c_str(), kDirectoryLookup | O_CLOEXEC));
  char real[PATH_MAX];
  if (!root.IsOpen() || realpath(directory.c_str(), real) == nullptr) {
    error = errno;
    return nullptr;
  }
  if (!method) {
    method = KernelResolvesBeneath(root.Get()) ? BeneathMethod::kKernel : BeneathMethod::kWalk;
  }
  std::unique_ptr<Sandbox> sandbox(new Sandbox(std::move(root), real, *method));
  char working[PATH_MAX];
  if (getcwd(working, sizeof working) != nullptr) {
    const FileDescriptor here(open(".", kDirectoryLookup | O_CLOEXEC));
    const auto inside = sandbox->RelativeToRoot(working);
    if (inside && here.IsOpen() && sandbox->Reaches(*inside, here.Get())) {
      sandbox->current_ = *inside;
    }
  }
  error = 0;
  return sandbox;
}

std::string Sandbox::Joined(const std::string& name) const {
  if (current_.empty() || IsAbsolute(name)) return name;
  return current_ + "/" + name;
}

BeneathOpen Sandbox::OpenJoined(const std::string& name, int flags) const {
  return OpenBeneath(root_.Get(), Joined(name), flags, method_);
}

int Sandbox::Refuse(SandboxOperation operation, const std::string& name, Refusal why) const {
  std::fprintf(stderr, "vortan: sandbox: refused %s of '%s': %s\n", OperationName(operation),
               Printable(name).c_str(), ReasonText(why, root_path_).c_str());
  ++refusals_;
  return kRefusedError;
}

// The part of a real path below the root; nothing when the path is not inside the root.
std::optional<std::string> Sandbox::RelativeToRoot(const std::string& real_path) const {
  if (real_path == root_path_) return std::string();
  const std::string prefix = root_path_ == "/" ? root_path_ : root_path_ + "/";
  if (!real_path.starts_with(prefix)) return std::nullopt;
  return real_path.substr(prefix.size());
}

// Whether the path relative to the root leads, beneath the root, to the directory dir_fd.
bool Sandbox::Reaches(const std::string& relative, int dir_fd) const {
  const BeneathOpen there =
      OpenBeneath(root_.Get(), relative.empty() ? "." : relative, kDirectoryLookup, method_);
  return there.fd.IsOpen() && SameFile(there.fd.Get(), dir_fd);
}

// Where an opened directory lies below the root, as a path without links or "..": the
// kernel's own path for it, or else the joined name worked out by its components (which is
// the same when no link was passed). Each is used only when it leads back to the directory.
std::optional<std::string> Sandbox::PlaceOf(int dir_fd, const std::string& joined) const {
  if (const auto kernel_path = KernelPathOf(dir_fd)) {
    const auto relative = RelativeToRoot(*kernel_path);
    if (relative && Reaches(*relative, dir_fd)) return relative;
  }
  const auto lexical = LexicalPath(joined);
  if (lexical && Reaches(*lexical, dir_fd)) return lexical;
  return std::nullopt;
}

// Only a regular file is opened for the script. The name is looked at first without opening
// what it stands for (opening a device may act on it; opening a FIFO waits for its other
// end), then opened without waiting and without taking a terminal, and what was opened is
// checked again, so that a file put in the name's place in between is not handed out either.
std::FILE* Sandbox::OpenFile(const std::string& name, const char* fopen_mode,
                             SandboxOperation operation) {
  if (name.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  const BeneathOpen looked = OpenJoined(name, O_PATH);
  if (looked.refusal != Refusal::kNone) return Refused(operation, name, looked.refusal);
  if (looked.fd.IsOpen()) {
    if (const int unfit = UnfitFile(looked.fd.Get())) return FailedOrRefused(operation, name, unfit);
  }
  BeneathOpen file = OpenJoined(name, OpenFlagsOf(fopen_mode) | kWithoutWaiting);
  if (file.refusal != Refusal::kNone) return Refused(operation, name, file.refusal);
  if (!file.fd.IsOpen()) {
    errno = file.error;
    return nullptr;
  }
  if (const int unfit = UnfitFile(file.fd.Get())) return FailedOrRefused(operation, name, unfit);
  return StreamOf(file.fd, fopen_mode);
}

std::FILE* Sandbox::Refused(SandboxOperation operation, const std::string& name,
                            Refusal why) const {
  errno = Refuse(operation, name, why);
  return nullptr;
}

// A directory is an ordinary failure, as it is for open(2) when writing; anything else that
// is no regular file is refused.
std::FILE* Sandbox::FailedOrRefused(SandboxOperation operation, const std::string& name,
                                    int unfit) const {
  if (unfit != kNotRegular) {
    errno = unfit;
    return nullptr;
  }
  return Refused(operation, name, Refusal::kNotRegularFile);
}

int Sandbox::ChangeDirectory(const std::string& path) {
  if (path.empty()) return ENOENT;
  const BeneathOpen directory = OpenJoined(path, kDirectoryLookup);
  if (directory.refusal != Refusal::kNone) {
    return Refuse(SandboxOperation::kChangeDirectory, path, directory.refusal);
  }
  if (!directory.fd.IsOpen()) return directory.error;
  // Entering a directory needs search permission on it, as chdir(2) does.
  if (faccessat(directory.fd.Get(), ".", X_OK, AT_EACCESS) != 0) return errno;
  const auto place = PlaceOf(directory.fd.Get(), Joined(path));
  if (!place) return ENOENT;
  current_ = *place;
  return 0;
}

// mkdir and rmdir work on the last component inside its parent, which is opened beneath the
// root first. "." and ".." as the last component stand for directories that must be inside
// as well.
int Sandbox::ActOnLastComponent(SandboxOperation operation, const std::string& path,
                                int (*action)(int dir_fd, const char* name)) {
  if (path.empty()) return ENOENT;
  if (IsAbsolute(path)) return Refuse(operation, path, Refusal::kAbsolute);
  const LastComponent last = SplitLast(path);
  const BeneathOpen parent = OpenJoined(last.parent, kDirectoryLookup);
  if (parent.refusal != Refusal::kNone) return Refuse(operation, path, parent.refusal);
  if (!parent.fd.IsOpen()) return parent.error;
  if (IsDotOrDotDot(last.name)) {
    const BeneathOpen whole = OpenJoined(path, kDirectoryLookup);
    if (whole.refusal != Refusal::kNone) return Refuse(operation, path, whole.refusal);
  }
  return action(parent.fd.Get(), last.name.c_str());
}

int Sandbox::MakeDirectory(const std::string& path) {
  return ActOnLastComponent(SandboxOperation::kMakeDirectory, path, MakeDirectoryAt);
}

int Sandbox::RemoveDirectory(const std::string& path) {
  return ActOnLastComponent(SandboxOperation::kRemoveDirectory, path, RemoveDirectoryAt);
}

bool Sandbox::IsDirectory(const std::string& path) const {
  return !path.empty() && OpenJoined(path, kDirectoryLookup).fd.IsOpen();
}

// Like getcwd, nothing when the directory has been removed.
std::string Sandbox::CurrentDirectory() const {
  if (!IsDirectory(".")) return std::string();
  if (current_.empty()) return root_path_;
  return root_path_ == "/" ? "/" + current_ : root_path_ + "/" + current_;
}

}  // namespace vortan
