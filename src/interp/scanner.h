// The scanner: reads the token that starts at a position of the script's lines and says where
// it ends. It reads the lines and nothing else, so it can look anywhere ahead of the reading
// position; the interpreter decides what to do with a token or with a fault in the text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interp/error_codes.h"

namespace vortan {

// A fault in the text, and where the reading stood when it was found.
struct ScanFault {
  Error error;
  int line;
  int pos;
  int tokenPos = 0;  // where the faulty token starts on that line; 0 when no token had started
};

struct ScannedToken {
  int16_t code = 0;  // kTokUnknown for a word, which is not yet told apart from a keyword
  std::string text;  // strings (delimiters taken off), number literals, upper-cased words
  int startLine = 0;  // where the token itself begins, past blanks and remarks (tokens never
  int startPos = 0;   // span lines, so startLine is endLine)
  int endLine = 0;   // where the next token starts to be looked for
  int endPos = 0;
  std::optional<ScanFault> fault;  // when set, nothing else is meaningful
};

// A remark passed over on the way to a token: from its "{" to just after its "}" (1-based
// positions; a remark may span lines). An unclosed one runs to the end of the text.
struct RemarkSpan {
  int startLine = 0;
  int startPos = 0;
  int endLine = 0;
  int endPos = 0;
  bool closed = false;
};

class Scanner {
 public:
  // lines[n] is line n (lines[0] is not used); lineCount is the last line of the script.
  Scanner(std::span<const std::string* const> lines, int lineCount) : lines_(lines), lineCount_(lineCount) {}

  // The token at line, pos (1-based; a position before the line's start is its start). Blanks,
  // line ends and remarks before it are passed over; past the last line is the end token.
  // With remarks given, each remark passed over is added to it.
  ScannedToken Scan(int line, int pos, std::vector<RemarkSpan>* remarks = nullptr) const;

  // The text of a line; empty outside the script.
  std::string_view LineText(int line) const {
    const size_t i = static_cast<size_t>(line);
    return (line >= 1 && i < lines_.size()) ? std::string_view(*lines_[i]) : std::string_view();
  }
  int LineCount() const { return lineCount_; }

 private:
  std::span<const std::string* const> lines_;
  int lineCount_;
};

}  // namespace vortan
