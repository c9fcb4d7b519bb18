// The tokens of every line of a script, read from its first line to its last as the
// interpreter reads them, and where remarks and unreadable text lie.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/script_lines.h"

namespace vortan {

struct LineToken {
  int16_t code = 0;   // the keyword's code for keywords, kTokUnknown for other words
  bool word = false;  // a keyword or a name, rather than a literal or a symbol
  std::string text;   // words upper-cased, literals without their delimiters
  int startPos = 0;   // 1-based, on the token's line
  int endPos = 0;     // just past the token
};

struct LineReading {
  std::vector<LineToken> tokens;
  bool startsInRemark = false;  // the line begins inside a remark opened on an earlier line
  bool endsInRemark = false;    // a remark is still open where the line ends
  bool opensLongRemark = false;  // the line's text begins with a remark that ends on a later line
  bool unreadable = false;      // a literal not closed on its line, or a malformed number
};

// One reading per line, in the order of the lines.
std::vector<LineReading> ReadLineTokens(const std::vector<ScriptLine>& lines);

}  // namespace vortan
