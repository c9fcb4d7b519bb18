// Included ahead of every source of the browser build. Emscripten's C++ library in Debian
// (libc++ 13) lacks a few C++20 pieces the program uses: std::bit_cast and the
// floating-point overloads of std::to_chars and std::from_chars. These fill the gaps with
// the C library, which rounds exactly as the standard asks of them: printf's precision forms
// are what to_chars with a precision is defined by, and strtod in the C locale finds the
// nearest double.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
           is_trivially_copyable_v<From>)
To bit_cast(const From& from) noexcept {
  To to;
  memcpy(&to, &from, sizeof to);
  return to;
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  const char* pattern = format == chars_format::scientific ? "%.*e"
                        : format == chars_format::fixed    ? "%.*f"
                                                           : "%.*g";
  const int length = snprintf(nullptr, 0, pattern, precision, value);
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  string text(static_cast<size_t>(length) + 1, '\0');
  snprintf(text.data(), text.size(), pattern, precision, value);
  memcpy(first, text.data(), static_cast<size_t>(length));
  return {first + length, errc()};
}

// Reads what strtod reads from the same characters. A result strtod flags only because it is
// subnormal is in range, as from_chars has it: only zero or infinity from a number that is
// neither is out of range.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double read = strtod(text.c_str(), &end);
  const ptrdiff_t used = end - text.c_str();
  if (used == 0) return {first, errc::invalid_argument};
  if (errno == ERANGE && (read == 0 || isinf(read))) return {first + used, errc::result_out_of_range};
  value = read;
  return {first + used, errc()};
}

}  // namespace std

#endif
