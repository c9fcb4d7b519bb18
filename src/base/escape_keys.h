// Terminals send the keys without a character of their own as escape sequences (the up
// arrow as ESC [ A, F5 as ESC [ 1 5 ~); this reads them as the PC scan codes of keyboard.h.
#pragma once

#include <optional>
#include <string_view>

#include "base/keyboard.h"

namespace vortan {

inline constexpr char kEscape = '\x1b';

enum class EscapeReading {
  kIncomplete,  // more bytes belong to the sequence
  kComplete,    // the sequence has ended (known or not)
};

// Whether the bytes after ESC read so far form a whole sequence: ESC [ or ESC O, then
// parameters (digits and ';'), then one final byte.
EscapeReading ReadEscape(std::string_view afterEscape);

// The key a whole sequence stands for; nothing for a sequence no key of keyboard.h sends.
// Modifier parameters (ESC [ 1 ; 5 A for Ctrl+Up) are ignored: the key is still Up.
std::optional<ScanCode> ScanCodeOfEscape(std::string_view afterEscape);

}  // namespace vortan
