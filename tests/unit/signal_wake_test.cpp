// A stop signal sent to the process may be handled on any thread that lets it in. The wait
// for input must end whichever thread took it, or the program would sit in a wait the user
// asked to end.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>

#include "base/exit.h"
#include "base/waits.h"

namespace vortan {
namespace {

constexpr int kEndedOtherwise = 98;
constexpr int kStillWaiting = 99;

// In the child process of the death test: one thread waits for input that never comes while
// the signal is handled on the other.
[[noreturn]] void SignalHandledOnAnotherThread() {
  InstallStopSignals();
  int ends[2];
  if (pipe(ends) != 0) _exit(kEndedOtherwise);
  auto waiting = std::async(std::launch::async, [&ends] {
    try {
      AwaitInput(ends[0]);
    } catch (const ProgramExit& exit) {
      return exit.code;
    }
    return kEndedOtherwise;
  });
  // Give the waiter time to be inside its wait; arriving earlier must end it just the same.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pthread_kill(pthread_self(), SIGTERM);
  if (waiting.wait_for(std::chrono::seconds(10)) != std::future_status::ready) _exit(kStillWaiting);
  _exit(waiting.get());
}

TEST(SignalWakeTest, AWaitEndsWhenAnotherThreadHandlesTheSignal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(SignalHandledOnAnotherThread(), testing::ExitedWithCode(ExitCodeOfSignal(SIGTERM)), "");
}

}  // namespace
}  // namespace vortan
