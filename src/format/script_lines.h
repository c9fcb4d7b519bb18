// A script file as lines: each line's text, and the line end it had, so that the file can be
// put back together byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vortan {

// The program reads no more of a line than this.
inline constexpr std::size_t kReadableLineLength = 255;

struct ScriptLine {
  std::string text;             // without its line end
  bool carriageReturn = false;  // ended in "\r\n" (or in "\r" at the end of the file)
  bool lineFeed = false;        // false only for a last line that ends with the file
};

// The file's bytes as lines; a file that ends in a line feed has no empty line after it.
std::vector<ScriptLine> SplitLines(std::string_view bytes);

std::string JoinLines(const std::vector<ScriptLine>& lines);

// Whether the program reads the whole line; a longer one is cut.
bool IsReadWhole(const ScriptLine& line);

// The line as loading keeps it: at most its first 255 characters, the line end dropped.
std::string_view ReadablePart(const ScriptLine& line);

}  // namespace vortan
