// Deeply recursive scripts recurse just as deeply in the interpreter, so the program runs on a
// thread whose stack is far larger than the default one.
#pragma once

#include <cstddef>
#include <functional>

namespace vortan {

// Address space reserved for the program's stack; pages are only used as the stack grows.
inline constexpr std::size_t kLargeStackBytes = std::size_t{1} << 30;

// Runs body on a new thread with a stack of stackBytes and returns its result. When no such
// thread can be created, body runs on the calling thread instead.
int RunWithLargeStack(const std::function<int()>& body, std::size_t stackBytes = kLargeStackBytes);

}  // namespace vortan
