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

// The type as scripts write it ("LONGINT"); "none" for no type.
inline const char* TypeCodeName(int t) {
  switch (t) {
    case kNone: return "none";
    case kPointer: return "POINTER";
    case kString: return "STRING";
    case kPChar: return "PCHAR";
    case kReal: return "REAL";
    case kInteger: return "INTEGER";
    case kWord: return "WORD";
    case kByte: return "BYTE";
    case kLongint: return "LONGINT";
    case kChar: return "CHAR";
    case kBoolean: return "BOOLEAN";
    case kText: return "TEXT";
    default: return "an unknown type";
  }
}
inline bool IsTextType(int t) { return t == kString || t == kPChar || t == kChar; }

}  // namespace vortan
