#include "interp/scanner.h"

#include "interp/read_word.h"
#include "interp/tokens.h"

namespace vortan {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int16_t SingleCharToken(char c) {
  switch (c) {
    case '%': return kTokPercent;
    case '(': return kTokLParen;
    case ')': return kTokRParen;
    case '*': return kTokStar;
    case '+': return kTokPlus;
    case ',': return kTokComma;
    case '-': return kTokMinus;
    case '/': return kTokSlash;
    case ';': return kTokSemicolon;
    case '[': return kTokLBracket;
    case ']': return kTokRBracket;
    default: return -1;
  }
}

int16_t OperatorToken(std::string_view op) {
  if (op == "=") return kTokEqual;
  if (op == ":") return kTokColon;
  if (op == ":=") return kTokAssign;
  if (op == ">") return kTokGreater;
  if (op == "<") return kTokLess;
  if (op == "<>") return kTokNotEqual;
  if (op == ">=") return kTokGreaterEq;
  if (op == "<=") return kTokLessEq;
  return kTokBadOperator;
}

// Where a scan stands: a line, the 1-based position of the next character, the line's text.
struct Cursor {
  const Scanner& lines;
  int line;
  int pos;
  std::string_view text;
  std::vector<RemarkSpan>* remarks = nullptr;  // where the remarks passed over are noted, if anywhere

  int Length() const { return static_cast<int>(text.size()); }
  bool AtLineEnd() const { return pos > Length(); }
  char Here() const { return text[static_cast<size_t>(pos - 1)]; }
  // Moves to the start of the next line; false (and no text) past the last one.
  bool NextLine() {
    ++line;
    if (line > lines.LineCount()) {
      text = {};
      return false;
    }
    pos = 1;
    text = lines.LineText(line);
    return true;
  }
  void Fail(ScannedToken& token, Error error) const { token.fault = ScanFault{error, line, pos}; }
};

// Remarks run from "{" to the first "}", across lines; they do not nest. Returns whether the
// remark closed.
bool PassRemark(Cursor& at) {
  for (;;) {
    if (at.AtLineEnd()) {
      if (!at.NextLine()) return false;
      continue;
    }
    const char c = at.Here();
    ++at.pos;
    if (c == '}') return true;
  }
}

void SkipRemark(Cursor& at, ScannedToken& token) {
  const RemarkSpan start{at.line, at.pos};
  const bool closed = PassRemark(at);
  if (at.remarks != nullptr) at.remarks->push_back({start.startLine, start.startPos, at.line, at.pos, closed});
  if (!closed) at.Fail(token, Error::kRemarkNotClosed);
}

// Passes over blanks, line ends and remarks; false at the end of the text or at a fault.
bool SkipToToken(Cursor& at, ScannedToken& token) {
  if (at.pos < 1) at.pos = 1;
  for (;;) {
    while (!at.AtLineEnd() && IsBlank(at.Here())) ++at.pos;
    if (at.AtLineEnd()) {
      // Past the last line the reading position stays where it is.
      if (at.line > at.lines.LineCount() || !at.NextLine()) {
        token.code = kTokEnd;
        return false;
      }
      continue;
    }
    if (at.Here() != '{') return true;
    SkipRemark(at, token);
    if (token.fault) return false;
  }
}

// The delimiter doubled stands for itself; a literal never continues on the next line.
void ReadStringLiteral(Cursor& at, ScannedToken& token) {
  const char delimiter = at.Here();
  ++at.pos;
  while (!at.AtLineEnd()) {
    const char c = at.Here();
    if (c != delimiter) {
      token.text += c;
      ++at.pos;
    } else if (at.pos < at.Length() && at.text[static_cast<size_t>(at.pos)] == delimiter) {
      token.text += delimiter;
      at.pos += 2;
    } else {
      ++at.pos;
      token.code = kTokString;
      return;
    }
  }
  at.Fail(token, Error::kStringNotTerminated);
}

// A sign may follow the exponent mark at any distance, once.
void ReadNumberLiteral(Cursor& at, ScannedToken& token) {
  bool point = false, exponent = false, sign = false;
  for (;;) {
    token.text += at.Here();
    ++at.pos;
    if (at.AtLineEnd()) break;
    const char c = at.Here();
    if (IsDigit(c)) continue;
    if (c == '.') {
      if (point || exponent) return at.Fail(token, Error::kImproperPoint);
      point = true;
      continue;
    }
    if (c == 'E' || c == 'e') {
      if (exponent) return at.Fail(token, Error::kMultipleExponents);
      exponent = true;
      continue;
    }
    if ((c == '+' || c == '-') && exponent && !sign) {
      sign = true;
      continue;
    }
    break;
  }
  token.code = (point || exponent) ? kTokReal : kTokIntegerLit;
}

void ReadOperator(Cursor& at, ScannedToken& token) {
  char op[2] = {at.Here(), 0};
  size_t size = 1;
  ++at.pos;
  if (!at.AtLineEnd() && (at.Here() == '<' || at.Here() == '=' || at.Here() == '>')) {
    op[1] = at.Here();
    size = 2;
    ++at.pos;
  }
  token.code = OperatorToken(std::string_view(op, size));
}

void ReadToken(Cursor& at, ScannedToken& token) {
  const char c = at.Here();
  if (c == '"' || c == '\'') {
    ReadStringLiteral(at, token);
  } else if (IsDigit(c)) {
    ReadNumberLiteral(at, token);
  } else if (c == ':' || c == '<' || c == '=' || c == '>') {
    ReadOperator(at, token);
  } else if (int16_t single = SingleCharToken(c); single >= 0) {
    token.code = single;
    ++at.pos;
  } else {
    token.text = ReadWord(at.text, at.pos, true, kWordStops);
    token.code = kTokUnknown;
  }
}

}  // namespace

ScannedToken Scanner::Scan(int line, int pos, std::vector<RemarkSpan>* remarks) const {
  ScannedToken token;
  Cursor at{*this, line, pos, LineText(line), remarks};
  if (SkipToToken(at, token)) {
    token.startLine = at.line;
    token.startPos = at.pos;
    ReadToken(at, token);
    if (token.fault) token.fault->tokenPos = token.startPos;
  }
  token.endLine = at.line;
  token.endPos = at.pos;
  return token;
}

}  // namespace vortan
