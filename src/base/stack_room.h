// The program runs on a large stack, but not an endless one: deep nesting in every level of a
// deep recursion can use it up before the call depth reaches its limit. Statement blocks look
// at the room left as they start, so that such a script ends with the stack-overflow run-time
// error rather than a crash.
#pragma once

#include <cstdint>

namespace vortan {

// The lowest address a block may start at; zero while the stack's extent is unknown.
extern std::uintptr_t stackFloor;

// Notes the extent of the calling thread's stack and keeps a reserve at its bottom for the
// report and the exit path. The thread that runs the program calls it once, first.
void NoteStackOfThisThread();

inline bool StackRunningOut() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < stackFloor;
}

}  // namespace vortan
