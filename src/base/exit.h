// The one way the program ends. Every end (normal end, usage screen, interpreter error,
// run-time error, closed window, signal) leaves through Terminate, which unwinds to the
// entry point; the entry point then runs the exit hooks (close graphics, flush and close the
// script's files, flush the console) and returns the exit code.
#pragma once

#include <csignal>
#include <functional>

#include "base/runtime_errors.h"

namespace vortan {

// Thrown by Terminate; caught only by the entry point.
struct ProgramExit {
  int code;
};

// Hooks run once, newest first, when the program ends.
void AddExitHook(std::function<void()> hook);

// Runs the installed hooks (each at most once) and flushes standard output.
void RunExitHooks();

[[noreturn]] void Terminate(int code);

// Faults of the run-time support: prints "Runtime error N" and ends with exit code N. Whoever
// knows where the run stands (a RunTimeFaultPlace) tells people first, on standard error.
[[noreturn]] void RunTimeError(RunTimeFault fault);

// What a fault number stands for, in words ("division by zero").
const char* RunTimeFaultDescription(RunTimeFault fault);

// While one lives, its describe is asked to report where a run-time error happened; the one it
// replaced comes back when it goes. The layers below the interpreter cannot know the place.
// Its beforeReport (if any) is told of the fault before anything is printed: a debugger stops
// there, and an evaluation for a debugger throws to abandon the evaluation instead.
class RunTimeFaultPlace {
 public:
  explicit RunTimeFaultPlace(std::function<void(RunTimeFault)> describe,
                             std::function<void(RunTimeFault)> beforeReport = {});
  ~RunTimeFaultPlace();
  RunTimeFaultPlace(const RunTimeFaultPlace&) = delete;
  RunTimeFaultPlace& operator=(const RunTimeFaultPlace&) = delete;

  struct Handlers {
    std::function<void(RunTimeFault)> describe;
    std::function<void(RunTimeFault)> beforeReport;
  };

 private:
  Handlers previous_;
};

// Every catchable signal whose default action would end the process. Each one asks the run to
// stop; PollStopSignals ends it through Terminate with exit code 128 + the signal's number, so
// that the exit hooks still close graphics and flush the console and the script's files. A
// signal the parent process set to be ignored stays ignored.
inline constexpr int kStopSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                       SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ};

// The exit code of a run ended by a signal, and of one whose console output has nowhere to go.
constexpr int ExitCodeOfSignal(int number) { return 128 + number; }

void InstallStopSignals();
// Ends the run when a stop signal has come (or a restart has been asked for, below).
void PollStopSignals();
bool StopSignalNoted();

// Running again (--watch): the signal that asks the run in progress to stop so that it can
// start again. Once InstallRestartSignal has run, its arrival ends the run the way a stop
// signal does, waits included, but through Terminate with kRestartRunCode, which the caller
// that runs again catches.
inline constexpr int kRestartSignal = SIGIO;
inline constexpr int kRestartRunCode = -1;
void InstallRestartSignal();
// Whether a restart was asked for since the last call; the request is cleared.
bool TakeRestartRequest();
// The signals whose arrival is being noted (those installed and not ignored).
const sigset_t& CaughtStopSignals();
// A descriptor that becomes readable when one of them arrives (-1 before they are installed):
// a wait that watches it ends whichever thread the signal was handled on. DrainSignalWakes
// empties it once the arrival has been dealt with.
int SignalWakeDescriptor();
void DrainSignalWakes();

// For a callback of a C library that must not return and cannot be unwound through (Xlib's
// handler of a broken display connection): runs the exit hooks, flushes every stream and ends
// the process with code at once. Static destructors do not run: the library that called still
// holds state tied to what broke, and tearing it down could block.
[[noreturn]] void TerminateFromCallback(int code);

// Runs body; memory running out inside it is run-time error 203, raised while the caller's
// RunTimeFaultPlace still lives, so that the place of the fault is reported like any other's.
void RunNamingOutOfMemory(const std::function<void()>& body);

// Runs body with every way of ending mapped to an exit code: ProgramExit, out of memory
// (run-time error 203) and any other C++ exception (run-time error 217). Runs the exit hooks.
int RunGuarded(const std::function<void()>& body);

// The same without running the exit hooks: for one run of several (--watch). 0 when body
// returns.
int RunCaught(const std::function<void()>& body);

}  // namespace vortan
