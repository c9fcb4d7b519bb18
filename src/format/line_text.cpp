#include "format/line_text.h"

#include <algorithm>
#include <string_view>

#include "interp/tokens.h"

namespace vortan {

namespace {

constexpr int kTabWidth = 8;  // for measuring indentation written with tabs
constexpr std::string_view kBlankChars = " \t";

// Keywords are read in any letter case; they are written in upper case.
void UpperCaseKeywords(std::string& text, const LineReading& reading) {
  for (const LineToken& token : reading.tokens) {
    if (!token.word || token.code == kTokUnknown) continue;
    const auto start = static_cast<std::size_t>(token.startPos - 1);
    const auto length = static_cast<std::size_t>(token.endPos - token.startPos);
    if (length == token.text.size()) text.replace(start, length, token.text);
  }
}

void TrimEnd(std::string& text) {
  const std::size_t last = text.find_last_not_of(kBlankChars);
  text.erase(last == std::string::npos ? 0 : last + 1);
}

int IndentWidth(std::string_view indent) {
  int width = 0;
  for (char c : indent) width = c == '\t' ? (width / kTabWidth + 1) * kTabWidth : width + 1;
  return width;
}

// Replaces the leading blanks by `columns` spaces unless that would take the text past what
// the program reads; returns how far the text moved.
int Reindent(std::string& text, int columns) {
  const std::size_t bodyStart = std::min(text.find_first_not_of(kBlankChars), text.size());
  const std::size_t newLength = static_cast<std::size_t>(columns) + text.size() - bodyStart;
  if (newLength > kReadableLineLength) return 0;
  const int oldWidth = IndentWidth(std::string_view(text).substr(0, bodyStart));
  text.replace(0, bodyStart, static_cast<std::size_t>(columns), ' ');
  return columns - oldWidth;
}

void SetIndent(std::string& text, const LineLayout& layout, IndentShift& shift) {
  if (layout.keepIndent) {
    if (!layout.continuation) shift.columns = 0;
    return;
  }
  if (text.find_first_not_of(kBlankChars) == std::string::npos) {
    text.clear();
    return;
  }
  if (!layout.continuation) {
    shift.columns = Reindent(text, layout.level * kIndentWidth);
    return;
  }
  if (shift.columns == 0) return;
  const std::size_t bodyStart = text.find_first_not_of(kBlankChars);
  const int oldWidth = IndentWidth(std::string_view(text).substr(0, bodyStart));
  Reindent(text, std::max(0, oldWidth + shift.columns));
}

}  // namespace

std::string NewLineText(const ScriptLine& line, const LineReading& reading, const LineLayout& layout,
                        IndentShift& shift) {
  // What the program does not read, and a line it cannot read, stay as they are.
  if (!IsReadWhole(line) || reading.unreadable) {
    if (!layout.continuation) shift.columns = 0;
    return line.text;
  }
  std::string text = line.text;
  UpperCaseKeywords(text, reading);
  if (!reading.endsInRemark) TrimEnd(text);
  SetIndent(text, layout, shift);
  return text;
}

}  // namespace vortan
