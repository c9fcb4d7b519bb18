#include "base/stack_room.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>

namespace vortan {

namespace {
// Enough for the deepest single statement (a line of nested parentheses and calls of
// built-ins), the error report and the exit path, in the sanitized build too.
constexpr std::size_t kReserveBytes = std::size_t{16} << 20;
}  // namespace

std::uintptr_t stackFloor = 0;

void NoteStackOfThisThread() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
  void* lowest = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attributes, &lowest, &size) == 0 && lowest != nullptr) {
    // A small stack (the program's own thread could not be started) keeps a quarter in reserve.
    const std::size_t reserve = std::min(kReserveBytes, size / 4);
    stackFloor = reinterpret_cast<std::uintptr_t>(lowest) + reserve;
  }
  pthread_attr_destroy(&attributes);
}

}  // namespace vortan
