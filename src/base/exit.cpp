#include "base/exit.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vortan {

namespace {
std::vector<std::function<void()>>& Hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

void AddExitHook(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void RunExitHooks() {
  auto& hooks = Hooks();
  while (!hooks.empty()) {
    auto hook = std::move(hooks.back());
    hooks.pop_back();
    try {
      hook();
    } catch (...) {
      // A hook that fails must not keep the others from running.
    }
  }
  std::fflush(stdout);
}

namespace {
// A signal handler can safely touch nothing else.
volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t restartRequested = 0;

// The pipe a handler writes a byte to. A process-directed signal may be handled on any thread
// that lets it in, not necessarily the one waiting, so the flag alone cannot wake a wait.
// Made once, when the first handler is installed.
int wakeRead = -1;
int wakeWrite = -1;

void WakeWaits() {
  if (wakeWrite < 0) return;
  const int savedErrno = errno;
  [[maybe_unused]] const ssize_t written = write(wakeWrite, "", 1);  // a full pipe wakes too
  errno = savedErrno;
}

void NoteStopSignal(int number) {
  stopSignal = number;
  WakeWaits();
}

void NoteRestartRequest(int) {
  restartRequested = 1;
  WakeWaits();
}

void MakeWakePipe() {
  int ends[2];
  if (wakeRead >= 0 || pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  wakeRead = ends[0];
  wakeWrite = ends[1];
}

// Written once, when the handlers are installed.
sigset_t caughtSignals;
}  // namespace

void InstallStopSignals() {
  MakeWakePipe();
  struct sigaction action = {};
  action.sa_handler = NoteStopSignal;  // no SA_RESTART: a blocked read returns and the run ends
  sigemptyset(&action.sa_mask);
  sigemptyset(&caughtSignals);
  for (int number : kStopSignals) {
    struct sigaction previous = {};
    sigaction(number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
    sigaddset(&caughtSignals, number);
  }
}

void PollStopSignals() {
  if (stopSignal != 0) Terminate(ExitCodeOfSignal(stopSignal));
  if (restartRequested != 0) Terminate(kRestartRunCode);
}

bool StopSignalNoted() { return stopSignal != 0 || restartRequested != 0; }

void InstallRestartSignal() {
  MakeWakePipe();
  struct sigaction action = {};
  action.sa_handler = NoteRestartRequest;  // no SA_RESTART, as for the stop signals
  sigemptyset(&action.sa_mask);
  sigaction(kRestartSignal, &action, nullptr);
  sigaddset(&caughtSignals, kRestartSignal);
}

bool TakeRestartRequest() {
  const bool requested = restartRequested != 0;
  restartRequested = 0;
  DrainSignalWakes();
  return requested;
}

const sigset_t& CaughtStopSignals() { return caughtSignals; }

int SignalWakeDescriptor() { return wakeRead; }

void DrainSignalWakes() {
  char bytes[64];
  while (wakeRead >= 0 && read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}

void Terminate(int code) { throw ProgramExit{code}; }

void TerminateFromCallback(int code) {
  RunExitHooks();
  std::fflush(nullptr);
  std::_Exit(code);
}

namespace {
RunTimeFaultPlace::Handlers& FaultPlace() {
  static RunTimeFaultPlace::Handlers handlers;
  return handlers;
}
}  // namespace

RunTimeFaultPlace::RunTimeFaultPlace(std::function<void(RunTimeFault)> describe,
                                     std::function<void(RunTimeFault)> beforeReport)
    : previous_(std::exchange(FaultPlace(), Handlers{std::move(describe), std::move(beforeReport)})) {}

RunTimeFaultPlace::~RunTimeFaultPlace() { FaultPlace() = std::move(previous_); }

const char* RunTimeFaultDescription(RunTimeFault fault) {
  switch (fault) {
#define VORTAN_RUNTIME_DESCRIPTION(number, name, description) \
  case RunTimeFault::name: return description;
    VORTAN_RUNTIME_ERRORS(VORTAN_RUNTIME_DESCRIPTION)
#undef VORTAN_RUNTIME_DESCRIPTION
  }
  return "a fault of the run-time support";
}

void RunTimeError(RunTimeFault fault) {
  const int number = static_cast<int>(fault);
  if (auto beforeReport = std::exchange(FaultPlace().beforeReport, nullptr)) beforeReport(fault);
  std::printf("Runtime error %d\n", number);
  // Asked once: a fault while describing (memory running out) only loses the description.
  if (auto describe = std::exchange(FaultPlace().describe, nullptr)) {
    try {
      describe(fault);
    } catch (...) {
    }
  }
  Terminate(number);
}

namespace {
// Address space set aside, untouched, for the report of running out of memory. Under a limit on
// the address space, memory the allocator holds may be of no use to it once given back (the
// heap cannot grow past other mappings), so the reserve is a mapping of its own: unmapping it
// is what makes room for the report.
class ReportReserve {
 public:
  static constexpr std::size_t kBytes = std::size_t{4} << 20;
#ifdef __EMSCRIPTEN__
  ReportReserve() : block_(new char[kBytes]) {}
  void Release() { block_.reset(); }

 private:
  std::unique_ptr<char[]> block_;
#else
  ReportReserve() : block_(mmap(nullptr, kBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {}
  ~ReportReserve() { Release(); }
  ReportReserve(const ReportReserve&) = delete;
  ReportReserve& operator=(const ReportReserve&) = delete;
  void Release() {
    if (block_ != MAP_FAILED) munmap(block_, kBytes);
    block_ = MAP_FAILED;
  }

 private:
  void* block_;
#endif
};
}  // namespace

// Telling where memory ran out needs memory too: a reserve is given back first.
void RunNamingOutOfMemory(const std::function<void()>& body) {
  ReportReserve reserve;
  try {
    body();
  } catch (const std::bad_alloc&) {
    reserve.Release();
    RunTimeError(RunTimeFault::kOutOfMemory);
  }
}

int RunCaught(const std::function<void()>& body) {
  try {
    try {
      body();
    } catch (const std::bad_alloc&) {
      RunTimeError(RunTimeFault::kOutOfMemory);
    } catch (const ProgramExit&) {
      throw;
    } catch (...) {
      RunTimeError(RunTimeFault::kUnhandledFault);
    }
  } catch (const ProgramExit& e) {
    return e.code;
  }
  return 0;
}

int RunGuarded(const std::function<void()>& body) {
  const int code = RunCaught(body);
  RunExitHooks();
  return code;
}

}  // namespace vortan
