// Scripts recurse thousands of calls deep, and the end of a run unwinds the stack from
// wherever it is (see exit.h). AddressSanitizer clears the marks it keeps on the frames an
// exception leaves only when at most 64 MiB of stack lie between the point where it is
// thrown and the stack's top; deeper down it skips them ("ignoring __asan_handle_no_return")
// and later trips over them, with false reports or a failed check of its own. Its frames are
// several times larger than those of the release build, so a script that ends 16000 calls
// deep gets there. In the sanitized build the stack is therefore announced to the sanitizer
// as a window that ends a little above the innermost steps of the recursion: each step that
// lies far below the window's top moves the top down to itself, and moves it back when it
// is left, by a return or by unwinding. Every frame then lies within 64 MiB of the top the
// sanitizer sees. Other builds do nothing here.
#pragma once

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define VORTAN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORTAN_ADDRESS_SANITIZER 1
#endif
#endif

namespace vortan {

#ifdef VORTAN_ADDRESS_SANITIZER

// One in each frame of a deep recursion (a script call).
class RecursionStep {
 public:
  RecursionStep();
  ~RecursionStep();
  RecursionStep(const RecursionStep&) = delete;
  RecursionStep& operator=(const RecursionStep&) = delete;

 private:
  bool movedTop_ = false;
  std::uintptr_t previousTop_ = 0;
};

#else

class RecursionStep {};

#endif

}  // namespace vortan
