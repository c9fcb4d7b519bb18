#include "app/large_stack.h"

#include <pthread.h>

#include <csignal>

namespace vortan {

namespace {

struct ThreadTask {
  const std::function<int()>* body;
  int result = 0;
};

void* RunTask(void* argument) {
  auto* task = static_cast<ThreadTask*>(argument);
  task->result = (*task->body)();
  return nullptr;
}

bool StartThread(pthread_t& thread, std::size_t stackBytes, ThreadTask& task) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                 pthread_create(&thread, &attributes, RunTask, &task) == 0;
  pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace

int RunWithLargeStack(const std::function<int()>& body, std::size_t stackBytes) {
  ThreadTask task{&body};
  pthread_t thread;
  if (!StartThread(thread, stackBytes, task)) return body();
  // Signals sent to the process must reach the thread that runs the program (which handles
  // some of them), not this one, which only waits.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  pthread_join(thread, nullptr);
  return task.result;
}

}  // namespace vortan
