#include "app/key_wait.h"

#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <memory>

#include "base/exit.h"
#include "base/textfile.h"
#include "screen/graphics.h"

namespace vortan {

namespace {

// The signal that interrupted the wait. A signal handler can safely touch nothing else.
volatile std::sig_atomic_t caughtSignal = 0;

void NoteSignal(int number) { caughtSignal = number; }

constexpr int kWatchedSignals[] = {SIGINT, SIGTERM};

// Catches SIGINT and SIGTERM while it lives. They stay blocked except inside WaitAllowing, so
// that one arriving just before the wait starts is not lost.
class SignalCatcher {
 public:
  SignalCatcher() {
    sigset_t watched;
    sigemptyset(&watched);
    for (int number : kWatchedSignals) sigaddset(&watched, number);
    pthread_sigmask(SIG_BLOCK, &watched, &previousMask_);
    waitMask_ = previousMask_;
    struct sigaction action = {};
    action.sa_handler = NoteSignal;  // no SA_RESTART: the wait must return
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i) {
      int number = kWatchedSignals[i];
      sigaction(number, nullptr, &previousActions_[i]);
      if (previousActions_[i].sa_handler == SIG_IGN) continue;  // an ignored signal stays so
      sigaction(number, &action, nullptr);
      sigdelset(&waitMask_, number);
    }
  }

  // A signal that is still pending is taken by NoteSignal while the mask is restored.
  ~SignalCatcher() {
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i)
      sigaction(kWatchedSignals[i], &previousActions_[i], nullptr);
  }

  SignalCatcher(const SignalCatcher&) = delete;
  SignalCatcher& operator=(const SignalCatcher&) = delete;

  const sigset_t& WaitMask() const { return waitMask_; }

 private:
  sigset_t previousMask_;
  sigset_t waitMask_;
  struct sigaction previousActions_[std::size(kWatchedSignals)];
};

// The terminal's settings from before the wait, so that every way out can put them back.
struct TerminalState {
  termios saved{};
  bool raw = false;

  // One key, without Enter and without echo.
  void MakeRaw() {
    termios settings = saved;
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    raw = tcsetattr(STDIN_FILENO, TCSANOW, &settings) == 0;
  }

  void Restore() {
    if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    raw = false;
  }
};

// Waits until standard input has a byte, reads it, and returns; or returns when a watched
// signal has arrived.
void AwaitByte(const sigset_t& waitMask) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  while (caughtSignal == 0) {
    int ready = ppoll(&input, 1, nullptr, &waitMask);
    if (ready < 0 && errno == EINTR) continue;
    if (ready > 0) {
      char key;
      if (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) continue;
      // Keys such as the arrows send several bytes; the rest must not spill into the shell.
      tcflush(STDIN_FILENO, TCIFLUSH);
    }
    return;
  }
}

void WaitForTerminalKey() {
  auto terminal = std::make_shared<TerminalState>();
  if (tcgetattr(STDIN_FILENO, &terminal->saved) != 0) return;
  AddExitHook([terminal] { terminal->Restore(); });
  caughtSignal = 0;
  {
    SignalCatcher catcher;
    terminal->MakeRaw();
    AwaitByte(catcher.WaitMask());
    terminal->Restore();
  }
  if (caughtSignal != 0) Terminate(128 + caughtSignal);
}

void ReadOneByte() { std::getc(stdin); }

}  // namespace

void WaitForKey() {
  TextFile::FlushAll();
  if (WindowWaitKey()) return;
  if (isatty(STDIN_FILENO))
    WaitForTerminalKey();
  else
    ReadOneByte();
}

}  // namespace vortan
