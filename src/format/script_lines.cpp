/*
 * Splits bytes into lines, recording each line's CR and LF so that JoinLines rebuilds the exact
 * bytes, and gives the part of a line the program reads.
 */
#include "format/script_lines.h"

namespace vortan {

std::vector<ScriptLine> SplitLines(std::string_view bytes) {
  std::vector<ScriptLine> lines;
  // Empty input yields no lines, and a final LF leaves no empty line after it because the loop
  // stops once the bytes run out.
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    ScriptLine line;
    line.lineFeed = end != std::string_view::npos;
    std::string_view text = bytes.substr(0, end);
    bytes.remove_prefix(line.lineFeed ? end + 1 : bytes.size());
    // A lone CR at the very end is recorded too, so "a\r" comes back as "a\r".
    if (!text.empty() && text.back() == '\r') {
      line.carriageReturn = true;
      text.remove_suffix(1);
    }
    line.text = text;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string JoinLines(const std::vector<ScriptLine>& lines) {
  std::string bytes;
  for (const ScriptLine& line : lines) {
    bytes += line.text;
    if (line.carriageReturn) bytes += '\r';
    if (line.lineFeed) bytes += '\n';
  }
  return bytes;
}

bool IsReadWhole(const ScriptLine& line) { return line.text.size() <= kReadableLineLength; }

std::string_view ReadablePart(const ScriptLine& line) {
  return std::string_view(line.text).substr(0, kReadableLineLength);
}

}  // namespace vortan
