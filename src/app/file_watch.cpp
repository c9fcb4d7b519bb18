#include "app/file_watch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

#include "base/exit.h"
#include "base/waits.h"

namespace vortan {

namespace {

// What changes a file in place (a write), replaces it (renamed over, removed) or touches it.
constexpr uint32_t kFileChanges =
    IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_MODIFY;
// What makes a missing file appear in its directory.
constexpr uint32_t kFileAppears = IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE;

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

}  // namespace

FileWatch::FileWatch() : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (descriptor_ < 0) return;
  fcntl(descriptor_, F_SETOWN, getpid());
  fcntl(descriptor_, F_SETSIG, kRestartSignal);
}

FileWatch::~FileWatch() {
  if (descriptor_ >= 0) close(descriptor_);
}

void FileWatch::Add(const std::string& path) {
  if (descriptor_ < 0) return;
  if (inotify_add_watch(descriptor_, path.c_str(), kFileChanges) >= 0) return;
  if (errno != ENOENT) return;
  // Only the directory's events for this name count (TakeChanges).
  if (inotify_add_watch(descriptor_, DirectoryOf(path).c_str(), kFileAppears) >= 0) {
    awaitedNames_.insert(NameIn(path));
  }
}

void FileWatch::SignalChanges(bool on) {
  if (descriptor_ < 0) return;
  const int flags = fcntl(descriptor_, F_GETFL);
  if (flags < 0) return;
  fcntl(descriptor_, F_SETFL, on ? flags | O_ASYNC : flags & ~O_ASYNC);
}

// A file's own watch reports with an empty name; a directory's names the file it is about.
bool FileWatch::TakeChanges() {
  if (descriptor_ < 0) return false;
  alignas(inotify_event) char buffer[kEventBufferSize];
  bool changed = false;
  for (;;) {
    const ssize_t length = read(descriptor_, buffer, sizeof buffer);
    if (length <= 0) return changed;
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_IGNORED) != 0) continue;
      if (event->len == 0 || awaitedNames_.contains(event->name)) changed = true;
    }
  }
}

bool FileWatch::ChangeWithin(std::chrono::milliseconds limit) {
  return AwaitInputFor(descriptor_, limit) && TakeChanges();
}

void FileWatch::AwaitChange(const std::function<void()>& idle) {
  for (;;) {
    if (descriptor_ < 0) {
      // Without inotify nothing can be seen changing: only the end of the program comes.
      SleepUntil(std::chrono::steady_clock::now() + kIdleInterval);
    } else if (ChangeWithin(kIdleInterval)) {
      break;
    }
    idle();
  }
  AwaitQuiet();
}

void FileWatch::AwaitQuiet() {
  while (ChangeWithin(kQuietAfterChange)) {
  }
}

}  // namespace vortan
