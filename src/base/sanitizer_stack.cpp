#include "base/sanitizer_stack.h"

#ifdef VORTAN_ADDRESS_SANITIZER

#include <pthread.h>
#include <sanitizer/common_interface_defs.h>

#include <cstddef>

namespace vortan {

namespace {

// A step this far below the top the sanitizer sees moves the top down to itself. What lies
// between two steps (one script call with its statements and expressions) stays well below
// the sanitizer's 64 MiB.
constexpr std::uintptr_t kStepDistance = std::uintptr_t{32} << 20;
// Room above a step's own frame for the frame of the routine that holds it.
constexpr std::uintptr_t kTopMargin = std::uintptr_t{64} << 10;

struct StackBounds {
  std::uintptr_t bottom = 0;
  std::uintptr_t top = 0;
};

// The top the sanitizer sees for this thread's stack; 0 while it is the real one.
thread_local std::uintptr_t windowTop = 0;
// The thread's stack as the sanitizer knew it before the first window was announced.
thread_local StackBounds wholeStack;

StackBounds ThreadStack() {
  StackBounds bounds;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return bounds;
  void* lowest = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attributes, &lowest, &size) == 0) {
    bounds.bottom = reinterpret_cast<std::uintptr_t>(lowest);
    bounds.top = bounds.bottom + size;
  }
  pthread_attr_destroy(&attributes);
  return bounds;
}

// Tells the sanitizer that the thread's stack is [bottom, top) from now on, as if the thread
// had switched to that stack, and returns what it was before. The thread keeps its fake
// stack (where frames live when uses of stack memory after a return are looked for).
StackBounds Announce(std::uintptr_t bottom, std::uintptr_t top) {
  void* fakeStack = nullptr;
  __sanitizer_start_switch_fiber(&fakeStack, reinterpret_cast<const void*>(bottom), top - bottom);
  const void* oldBottom = nullptr;
  std::size_t oldSize = 0;
  __sanitizer_finish_switch_fiber(fakeStack, &oldBottom, &oldSize);
  const auto previousBottom = reinterpret_cast<std::uintptr_t>(oldBottom);
  return {previousBottom, previousBottom + oldSize};
}

}  // namespace

RecursionStep::RecursionStep() {
  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (windowTop == 0 && wholeStack.top == 0) wholeStack = ThreadStack();
  const std::uintptr_t top = windowTop != 0 ? windowTop : wholeStack.top;
  if (top == 0 || top - frame <= kStepDistance) return;
  previousTop_ = windowTop;
  movedTop_ = true;
  windowTop = frame + kTopMargin;
  const StackBounds before = Announce(wholeStack.bottom, windowTop);
  if (previousTop_ == 0) wholeStack = before;  // exactly what the sanitizer had
}

RecursionStep::~RecursionStep() {
  if (!movedTop_) return;
  windowTop = previousTop_;
  Announce(wholeStack.bottom, windowTop != 0 ? windowTop : wholeStack.top);
}

}  // namespace vortan

#endif
