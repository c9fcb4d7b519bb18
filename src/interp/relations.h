// The six relations, shared by the evaluators and the remembered shapes of conditions.
#pragma once

#include <cstdint>

#include "interp/tokens.h"

namespace vortan {

inline bool IsRelation(int16_t t) {
  return t == kTokEqual || t == kTokNotEqual || t == kTokLess || t == kTokGreater ||
         t == kTokLessEq || t == kTokGreaterEq;
}

template <class T>
bool Compare(int16_t op, const T& a, const T& b) {
  switch (op) {
    case kTokEqual: return a == b;
    case kTokNotEqual: return a != b;
    case kTokLess: return a < b;
    case kTokGreater: return a > b;
    case kTokLessEq: return a <= b;
    default: return a >= b;
  }
}

}  // namespace vortan
