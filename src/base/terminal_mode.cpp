#include "base/terminal_mode.h"

#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "base/exit.h"

namespace vortan {

namespace {

// The signal handlers read it, so it lives at namespace scope with nothing to construct.
struct TerminalMode {
  termios user;  // the settings from before raw mode
  termios raw;
  volatile std::sig_atomic_t isRaw;
  bool handlersInstalled;
};
TerminalMode terminal;

// The signals of job control: the terminal's stop (Ctrl-Z) and the continue that follows.
constexpr int kTerminalStop = SIGTSTP;
constexpr int kContinue = SIGCONT;

// While one lives, the job-control handlers cannot run on this thread, the only one that lets
// them in: the settings and the flag change together.
class JobControlHeldOff {
 public:
  JobControlHeldOff() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, kTerminalStop);
    sigaddset(&held, kContinue);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~JobControlHeldOff() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  JobControlHeldOff(const JobControlHeldOff&) = delete;
  JobControlHeldOff& operator=(const JobControlHeldOff&) = delete;

 private:
  sigset_t previous_;
};

// A program continued in the background must leave the terminal to the foreground job; it
// takes raw mode again when it is brought to the foreground (reading there stops it first).
// A terminal that is not the program's controlling one has no foreground to ask about.
bool InForeground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground < 0 || foreground == getpgrp();
}

void RestoreRawMode() {
  if (terminal.isRaw != 0 && InForeground()) tcsetattr(STDIN_FILENO, TCSANOW, &terminal.raw);
}

void Install(int number, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;  // a write or read under way goes on after the stop
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

void ContinueInRawMode(int) {
  const int savedErrno = errno;
  RestoreRawMode();
  errno = savedErrno;
}

// The user's mode back, then the stop the signal would have made without this handler; the
// shell sees an ordinary stopped job. Continued, the handler is put back and so is raw mode.
void StopInUserMode(int number) {
  const int savedErrno = errno;
  if (terminal.isRaw != 0) tcsetattr(STDIN_FILENO, TCSANOW, &terminal.user);
  Install(number, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, number);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  raise(number);  // returns once the program is continued
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  Install(number, StopInUserMode);
  RestoreRawMode();
  errno = savedErrno;
}

// A stop the parent process chose to ignore stays ignored.
void InstallJobControl() {
  if (terminal.handlersInstalled) return;
  terminal.handlersInstalled = true;
  AddExitHook(UseLineTerminal);
  struct sigaction previous = {};
  sigaction(kTerminalStop, nullptr, &previous);
  if (previous.sa_handler != SIG_IGN) Install(kTerminalStop, StopInUserMode);
  Install(kContinue, ContinueInRawMode);
}

// Enter gives chr(13) as in a window. Ctrl-C still sends SIGINT, which ends the run through
// the exit path, and Ctrl-Z still stops the program.
termios RawSettings(const termios& user) {
  termios settings = user;
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return settings;
}

}  // namespace

bool UseRawTerminal() {
  if (terminal.isRaw != 0) return true;
  if (!isatty(STDIN_FILENO)) return false;
  InstallJobControl();
  JobControlHeldOff heldOff;
  if (tcgetattr(STDIN_FILENO, &terminal.user) != 0) return false;
  terminal.raw = RawSettings(terminal.user);
  terminal.isRaw = tcsetattr(STDIN_FILENO, TCSANOW, &terminal.raw) == 0;
  return terminal.isRaw != 0;
}

void UseLineTerminal() {
  if (terminal.isRaw == 0) return;
  JobControlHeldOff heldOff;
  tcsetattr(STDIN_FILENO, TCSANOW, &terminal.user);
  terminal.isRaw = 0;
}

bool TerminalIsRaw() { return terminal.isRaw != 0; }

}  // namespace vortan
