/*
 * Maps type keywords and literal token codes to a number or text kind, giving nothing where the
 * kind is not certain, so that only a sure mismatch is flagged.
 */
#include "check/value_kinds.h"

#include "interp/tokens.h"

namespace vortan {

std::optional<ValueKind> KindOfType(int16_t typeKeyword) {
  switch (typeKeyword) {
    case kTokInteger: case kTokWord: case kTokByte: case kTokLongint: case kTokRealType: return ValueKind::kNumber;
    case kTokStringType: case kTokChar: case kTokPChar: return ValueKind::kText;
    default: return std::nullopt;
  }
}

std::optional<ValueKind> KindOfLiteral(int16_t tokenCode) {
  // Real and integer literals both count as numbers, so 3 given to a REAL variable is no mismatch.
  if (tokenCode == kTokReal || tokenCode == kTokIntegerLit) return ValueKind::kNumber;
  if (tokenCode == kTokString) return ValueKind::kText;
  return std::nullopt;
}

std::string KindWords(ValueKind kind) { return kind == ValueKind::kText ? "a text" : "a number"; }

}  // namespace vortan
