#pragma once

#include <cstdint>

namespace vortan {

// The value types of variables, parameters and results.
enum TypeCode : int16_t {
  kNone = 0,
  kPointer = 1,
  kString = 2,
  kPChar = 3,
  kReal = 5,
  kInteger = 8,
  kWord = 9,
  kByte = 10,
  kLongint = 11,
  kChar = 12,
  kBoolean = 13,
  kText = 14,
};

inline bool IsNumericType(int t) { return t >= kReal && t <= kLongint; }
inline bool IsTextType(int t) { return t == kString || t == kPChar || t == kChar; }

}  // namespace vortan
