#include "base/waits.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "base/exit.h"

namespace vortan {

namespace {

#ifdef __EMSCRIPTEN__
// In the browser no signal arrives (the page stops a run by ending its worker) and standard
// input is all there from the start, so only the time is waited for. Where the page shares
// memory with the worker, the worker defines Module.sleepFor, which sleeps (Atomics.wait,
// web/src/key_ring.js); elsewhere a worker cannot block, and the clock is watched instead.
EM_JS(int, vortan_sleep_in_worker, (double milliseconds), {
  if (!Module.sleepFor) return 0;
  Module.sleepFor(milliseconds);
  return 1;
});

bool SleepInWorker(const timespec& left) {
  constexpr double kMillisecondsPerSecond = 1e3;
  constexpr double kNanosecondsPerMillisecond = 1e6;
  const double milliseconds = static_cast<double>(left.tv_sec) * kMillisecondsPerSecond +
                              static_cast<double>(left.tv_nsec) / kNanosecondsPerMillisecond;
  return vortan_sleep_in_worker(milliseconds) != 0;
}

// Every descriptor is reported ready: a read then gives the next byte or the end at once.
int PollWatchingSignals(pollfd* descriptors, nfds_t count, const timespec* /*timeout*/) {
  for (nfds_t i = 0; i < count; ++i) descriptors[i].revents = descriptors[i].events & POLLIN;
  return static_cast<int>(count);
}
#else
// The waits watch at most one descriptor of their own, besides the signals' wake pipe.
constexpr nfds_t kMostWatched = 4;

// ppoll over the caller's descriptors and the signals' wake pipe. The stop signals are let in
// only inside ppoll, after the flag has been tested with them blocked, and a signal handled
// on another thread still wakes the wait through the pipe: either way one that arrives just
// before the wait ends it instead of being noticed after it. Returns what ppoll returned for
// the caller's descriptors (-1 with EINTR when only a signal woke it); the run has ended
// instead if a stop signal was noted.
int PollWatchingSignals(pollfd* descriptors, nfds_t count, const timespec* timeout) {
  pollfd watched[kMostWatched + 1];
  if (count > kMostWatched) count = kMostWatched;
  for (nfds_t i = 0; i < count; ++i) watched[i] = descriptors[i];
  watched[count] = pollfd{SignalWakeDescriptor(), POLLIN, 0};  // a negative one is skipped
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &CaughtStopSignals(), &previous);
  int ready = -1;
  int error = EINTR;
  if (!StopSignalNoted()) {
    ready = ppoll(watched, count + 1, timeout, &previous);
    error = errno;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);  // before Terminate can unwind
  PollStopSignals();
  for (nfds_t i = 0; i < count; ++i) descriptors[i].revents = watched[i].revents;
  if (ready > 0 && (watched[count].revents & POLLIN) != 0) {
    // A wake with no signal left to act on (a restart already taken) is emptied and the
    // wait is reported as interrupted, so that the caller looks again.
    DrainSignalWakes();
    if (--ready == 0) {
      ready = -1;
      error = EINTR;
    }
  }
  errno = error;
  return ready;
}
#endif

timespec TimeLeft(std::chrono::steady_clock::time_point wakeAt) {
  const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
      wakeAt - std::chrono::steady_clock::now());
  if (left.count() <= 0) return timespec{0, 0};
  return timespec{static_cast<time_t>(left.count() / 1'000'000'000),
                  static_cast<long>(left.count() % 1'000'000'000)};
}

}  // namespace

// glibc keeps a stream's unread bytes between these two pointers (an ungetc of the byte just
// read only steps back within them). Elsewhere the buffer cannot be seen: the read then
// relies on the signal interrupting it.
bool HasBufferedInput(std::FILE* stream) {
#ifdef __GLIBC__
  return stream->_IO_read_ptr < stream->_IO_read_end;
#else
  (void)stream;
  return true;
#endif
}

void AwaitInput(int descriptor) {
  pollfd input{descriptor, POLLIN, 0};
  while (PollWatchingSignals(&input, 1, nullptr) < 0 && errno == EINTR) {
  }
}

bool AwaitInputFor(int descriptor, std::chrono::milliseconds limit) {
  const auto wakeAt = std::chrono::steady_clock::now() + limit;
  for (;;) {
    pollfd input{descriptor, POLLIN, 0};
    const timespec left = TimeLeft(wakeAt);
    const int ready = PollWatchingSignals(&input, 1, &left);
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

bool InputReady(std::FILE* stream) {
  if (HasBufferedInput(stream) || std::feof(stream)) return true;
  pollfd input{fileno(stream), POLLIN, 0};
  const timespec now{0, 0};
  return PollWatchingSignals(&input, 1, &now) > 0;
}

void SleepUntil(std::chrono::steady_clock::time_point wakeAt) {
  for (;;) {
    const timespec left = TimeLeft(wakeAt);
    if (left.tv_sec == 0 && left.tv_nsec == 0) return;
#ifdef __EMSCRIPTEN__
    if (SleepInWorker(left)) continue;
#endif
    PollWatchingSignals(nullptr, 0, &left);
  }
}

int ReadByte(std::FILE* stream) {
  // At its end a stream reads nothing more (a terminal after Ctrl-D would still be waited on).
  if (!HasBufferedInput(stream) && !std::feof(stream)) AwaitInput(fileno(stream));
  // Only the program's own thread reads its streams, so the lock per byte can be saved.
  const int c = getc_unlocked(stream);
  if (c == EOF) PollStopSignals();  // a read cut short by a signal is no end of input
  return c;
}

std::FILE* OpenForReading(const char* path) {
  // Without O_NONBLOCK, opening a FIFO waits in the kernel for a writer, where a signal
  // arriving just before could be missed; the first read waits with AwaitInput instead.
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0) fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* stream = fdopen(descriptor, "r");
  if (stream == nullptr) {
    const int error = errno;
    close(descriptor);
    errno = error;
  }
  return stream;
}

std::FILE* OpenForWriting(const char* path, const char* mode) {
  for (;;) {
    std::FILE* stream = std::fopen(path, mode);
    if (stream != nullptr || errno != EINTR) return stream;
    PollStopSignals();
  }
}

}  // namespace vortan
