// The new text of one line: its keywords in upper case, its indentation set, no blanks at
// its end. Nothing else in a line changes.
#pragma once

#include <string>

#include "format/layout.h"
#include "format/line_tokens.h"
#include "format/script_lines.h"

namespace vortan {

inline constexpr int kIndentWidth = 2;  // columns per block level

// Carried from line to line: how far the line that began the current statement moved, so
// that the lines carrying it on move as far and keep their alignment.
struct IndentShift {
  int columns = 0;
};

std::string NewLineText(const ScriptLine& line, const LineReading& reading, const LineLayout& layout,
                        IndentShift& shift);

}  // namespace vortan
