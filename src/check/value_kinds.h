// Which kind of value a declared type holds and a literal is, where a mismatch is certain: a
// number where a text is wanted, or a text where a number is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vortan {

enum class ValueKind { kNumber, kText };

// INTEGER, WORD, BYTE, LONGINT, REAL; STRING, CHAR, PCHAR; nothing for the other types.
std::optional<ValueKind> KindOfType(int16_t typeKeyword);
// A number or a text literal; nothing for any other token.
std::optional<ValueKind> KindOfLiteral(int16_t tokenCode);

// "a number", "a text".
std::string KindWords(ValueKind kind);

}  // namespace vortan
