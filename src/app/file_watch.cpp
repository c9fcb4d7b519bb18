#include "app/file_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/exit.h"
#include "base/waits.h"

namespace vortan {

namespace {

// What changes a file in place (a write), replaces it (renamed over, removed) or touches it.
constexpr uint32_t kFileChanges =
    IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_MODIFY;
// What a folder reports of a name in it: made, written, renamed to or away, removed.
constexpr uint32_t kNameChanges =
    IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ONLYDIR;

// Links followed from the name given to the file; a longer chain (or a loop) is not followed
// further, as the system itself gives up on it.
constexpr int kMostLinksFollowed = 40;

// Named as changed when the kernel's queue of events overflowed and lost some.
constexpr const char* kUnknownFile = "a watched file";

// An editor's save is over once nothing more has happened for this long.
constexpr auto kQuietAfterChange = std::chrono::milliseconds(150);

// How often the wait for a change lets the window handle its events.
constexpr auto kIdleInterval = std::chrono::milliseconds(50);

constexpr size_t kEventBufferSize = 64 * 1024;

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameIn(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the symbolic link points, as a path from the current directory; empty when path is
// no link.
std::string LinkTarget(const std::string& path) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink(path, error);
  if (error || target.empty()) return "";
  if (target.is_absolute()) return target.string();
  return DirectoryOf(path) + "/" + target.string();
}

bool MakePipe(int& readEnd, int& writeEnd) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  readEnd = ends[0];
  writeEnd = ends[1];
  return true;
}

void CloseIfOpen(int descriptor) {
  if (descriptor >= 0) close(descriptor);
}

}  // namespace

FileWatch::FileWatch() : inotify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (inotify_ < 0) return;
  if (!MakePipe(changedRead_, changedWrite_) || !MakePipe(stopRead_, stopWrite_)) {
    const int reason = errno;
    close(inotify_);
    inotify_ = -1;
    errno = reason;
    return;
  }
  // The thread starts with every signal blocked, so that none is handled there: the run's
  // own thread acts on them.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  reader_ = std::thread([this] {
    try {
      ForwardChanges();
    } catch (...) {
      // A watch that cannot go on only stops seeing changes.
    }
  });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

FileWatch::~FileWatch() {
  if (reader_.joinable()) {
    [[maybe_unused]] const ssize_t written = write(stopWrite_, "", 1);
    reader_.join();
  }
  for (int descriptor : {inotify_, changedRead_, changedWrite_, stopRead_, stopWrite_}) {
    CloseIfOpen(descriptor);
  }
}

// The lock is held throughout, so that no event of a new watch is judged before it is known.
void FileWatch::Add(const std::string& path, const std::string& shownName) {
  if (inotify_ < 0) return;
  const std::lock_guard lock(mutex_);
  std::string name = path;
  for (int link = 0; !name.empty() && link <= kMostLinksFollowed; ++link) {
    WatchName(name, shownName);
    name = LinkTarget(name);
  }
  WatchFile(path, shownName);
}

void FileWatch::WatchFile(const std::string& path, const std::string& shownName) {
  const int watch = inotify_add_watch(inotify_, path.c_str(), kFileChanges | IN_MASK_ADD);
  if (watch >= 0) Remember(watch, Watched{"", shownName});
}

void FileWatch::WatchName(const std::string& path, const std::string& shownName) {
  const std::string name = NameIn(path);
  if (name.empty()) return;  // a folder's name ending in a slash: no file to wait for
  const std::string folder = DirectoryOf(path);
  const int watch = inotify_add_watch(inotify_, folder.c_str(), kNameChanges | IN_MASK_ADD);
  if (watch >= 0) Remember(watch, Watched{name, shownName});
}

void FileWatch::Remember(int watch, const Watched& watched) {
  const auto [first, last] = watches_.equal_range(watch);
  for (auto known = first; known != last; ++known) {
    if (known->second.name == watched.name) return;
  }
  watches_.emplace(watch, watched);
}

void FileWatch::SignalChanges(bool on) {
  const std::lock_guard lock(mutex_);
  signalling_ = on;
}

void FileWatch::ForwardChanges() {
  pollfd watched[] = {{inotify_, POLLIN, 0}, {stopRead_, POLLIN, 0}};
  while (poll(watched, 2, -1) >= 0 || errno == EINTR) {
    if (watched[1].revents != 0 || (watched[0].revents & ~POLLIN) != 0) return;
    if (watched[0].revents != 0) ReadEvents();
  }
}

// A file's own watch reports with an empty name; a folder's names the file it is about.
void FileWatch::ReadEvents() {
  alignas(inotify_event) char buffer[kEventBufferSize];
  for (;;) {
    const ssize_t length = read(inotify_, buffer, sizeof buffer);
    if (length <= 0) return;
    const std::lock_guard lock(mutex_);
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_Q_OVERFLOW) != 0) NoteChange(kUnknownFile);
      if ((event->mask & IN_IGNORED) != 0) watches_.erase(event->wd);
      const auto [first, last] = watches_.equal_range(event->wd);
      for (auto known = first; known != last; ++known) {
        const std::string& name = known->second.name;
        if (name.empty() || (event->len > 0 && name == event->name)) {
          NoteChange(known->second.shownName);
          break;
        }
      }
    }
  }
}

// Called with the lock held. The byte is written under it too, so that TakeChange finds a
// byte exactly when it finds a name.
void FileWatch::NoteChange(const std::string& shownName) {
  if (firstChange_.empty()) firstChange_ = shownName;
  [[maybe_unused]] const ssize_t written = write(changedWrite_, "", 1);  // a full pipe is enough
  if (signalling_) kill(getpid(), kRestartSignal);
}

std::string FileWatch::TakeChange() {
  if (inotify_ < 0) return "";
  const std::lock_guard lock(mutex_);
  char bytes[64];
  while (read(changedRead_, bytes, sizeof bytes) > 0) {
  }
  return std::exchange(firstChange_, "");
}

std::string FileWatch::ChangeWithin(std::chrono::milliseconds limit) {
  return AwaitInputFor(changedRead_, limit) ? TakeChange() : "";
}

std::string FileWatch::AwaitChange(const std::function<void()>& idle) {
  for (;;) {
    if (inotify_ < 0) {
      // Without inotify nothing can be seen changing: only the end of the program comes.
      SleepUntil(std::chrono::steady_clock::now() + kIdleInterval);
    } else if (std::string changed = ChangeWithin(kIdleInterval); !changed.empty()) {
      AwaitQuiet();
      return changed;
    }
    idle();
  }
}

void FileWatch::AwaitQuiet() {
  while (!ChangeWithin(kQuietAfterChange).empty()) {
  }
}

}  // namespace vortan
