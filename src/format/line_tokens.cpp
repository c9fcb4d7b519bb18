/*
 * Feeds the readable part of every line to the interpreter's scanner as one numbered text. Each
 * token is filed under the line it starts on. Each line is marked when it begins in, ends in or
 * opens a remark that spans lines, or when the scanner faulted on it.
 */
#include "format/line_tokens.h"

#include "interp/keywords.h"
#include "interp/scanner.h"
#include "interp/tokens.h"

namespace vortan {

namespace {

LineToken TokenOnLine(const ScannedToken& scanned) {
  LineToken token{scanned.code, false, scanned.text, scanned.startPos, scanned.endPos};
  if (scanned.code == kTokUnknown) {  // the scanner leaves words unclassified
    token.word = true;
    token.code = KeywordCode(scanned.text);
  }
  return token;
}

// Reads every token with the interpreter's scanner. A fault in a line (other than a remark
// that never closes, which takes the rest of the text) ends the reading of that line only.
std::vector<RemarkSpan> ReadTokens(const Scanner& scanner, std::vector<LineReading>& readings) {
  std::vector<RemarkSpan> remarks;
  int line = 1, pos = 1;
  for (;;) {
    const ScannedToken scanned = scanner.Scan(line, pos, &remarks);
    if (scanned.fault) {
      if (scanned.fault->error == Error::kRemarkNotClosed) break;
      // Only the faulting line is marked unreadable; scanning restarts at the start of the next
      // line, so later lines still get their tokens.
      line = scanned.fault->line;
      readings[static_cast<size_t>(line - 1)].unreadable = true;
      ++line;
      pos = 1;
      continue;
    }
    if (scanned.code == kTokEnd) break;
    // The token goes under the line it starts on, and scanning resumes from its end, which may lie
    // on a later line.
    readings[static_cast<size_t>(scanned.startLine - 1)].tokens.push_back(TokenOnLine(scanned));
    line = scanned.endLine;
    pos = scanned.endPos;
  }
  return remarks;
}

bool StartsWithRemarkAt(std::string_view text, int pos) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first != std::string_view::npos && static_cast<int>(first) + 1 == pos;
}

void MarkRemark(const RemarkSpan& remark, const Scanner& scanner, std::vector<LineReading>& readings) {
  const int lastLine = static_cast<int>(readings.size());
  const int endLine = remark.closed ? remark.endLine : lastLine + 1;
  for (int line = remark.startLine; line <= lastLine; ++line) {
    LineReading& reading = readings[static_cast<size_t>(line - 1)];
    if (line > remark.startLine && line <= endLine) reading.startsInRemark = true;
    if (line < endLine) reading.endsInRemark = true;
    if (line >= endLine) break;
  }
  // Only a remark that is the first non-blank text of its line and runs onto a later line sets
  // opensLongRemark, which makes the layout keep that line's indentation.
  if (endLine > remark.startLine && StartsWithRemarkAt(scanner.LineText(remark.startLine), remark.startPos)) {
    readings[static_cast<size_t>(remark.startLine - 1)].opensLongRemark = true;
  }
}

}  // namespace

std::vector<LineReading> ReadLineTokens(const std::vector<ScriptLine>& lines) {
  std::vector<std::string> readable;
  readable.reserve(lines.size());
  for (const ScriptLine& line : lines) readable.emplace_back(ReadablePart(line));
  std::vector<const std::string*> numbered{nullptr};  // the scanner's lines count from 1
  for (const std::string& text : readable) numbered.push_back(&text);
  // The scanner holds pointers into readable, which must outlive it.
  const Scanner scanner(numbered, static_cast<int>(lines.size()));
  std::vector<LineReading> readings(lines.size());
  for (const RemarkSpan& remark : ReadTokens(scanner, readings)) MarkRemark(remark, scanner, readings);
  return readings;
}

}  // namespace vortan
