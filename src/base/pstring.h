// A fixed-size, length-prefixed text field: a length byte and room for N characters.
// Longer texts are cut to N characters when they are put in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vortan {

template <int N>
struct PString {
  static_assert(N > 0 && N < 256);
  uint8_t len = 0;
  char chars[N] = {};

  PString() = default;
  PString(std::string_view s) { Set(s); }  // NOLINT: implicit from text is the point

  void Set(std::string_view s) {
    len = static_cast<uint8_t>(std::min<size_t>(s.size(), N));
    if (len) std::memcpy(chars, s.data(), len);
  }
  std::string_view View() const { return {chars, len}; }
  std::string Str() const { return std::string(chars, len); }
  bool Empty() const { return len == 0; }

  // Byte-wise by unsigned character code; on a common prefix the shorter sorts first.
  friend int Compare(const PString& a, const PString& b) {
    int n = std::min(a.len, b.len);
    for (int i = 0; i < n; ++i) {
      auto ca = static_cast<uint8_t>(a.chars[i]);
      auto cb = static_cast<uint8_t>(b.chars[i]);
      if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.len == b.len ? 0 : (a.len < b.len ? -1 : 1);
  }
  friend bool operator==(const PString& a, const PString& b) {
    return a.len == b.len && std::memcmp(a.chars, b.chars, a.len) == 0;
  }
};

}  // namespace vortan
