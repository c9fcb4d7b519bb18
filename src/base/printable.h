// Text as it goes to standard error: names and lines that come from scripts and files may
// carry control characters (terminal escape sequences among them), and written raw they
// would move the cursor, clear or retitle the terminal, or pass for lines of their own.
#pragma once

#include <string>
#include <string_view>

namespace vortan {

// Whether a tab is shown as a tab (under a quoted source line a caret lines up with it) or
// escaped like every other control character.
enum class Tabs { kEscaped, kKept };

// The text with every control character shown as \xNN: the C0 ones, DEL, and the C1 ones
// as UTF-8 encodes them (two bytes, each shown). Every other byte stays as it is.
std::string Printable(std::string_view text, Tabs tabs = Tabs::kEscaped);

}  // namespace vortan
