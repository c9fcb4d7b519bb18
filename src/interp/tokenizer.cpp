// Tokens are read on demand at the reading position; nothing is stored between reads.
// A word is classified at the moment it is read: keyword, routine, local, global or unknown.
#include "interp/interpreter.h"
#include "interp/read_word.h"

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

}  // namespace

void ScriptInterpreter::FetchLine() {
  LineText = code.FindLine(LineNo) ? std::string_view(*code.current.lineText) : std::string_view();
}

void ScriptInterpreter::JumpTo(int line, int column) {
  LineNo = line;
  LinePos = column;
  FetchLine();
}

void ScriptInterpreter::NextToken() {
  if (ErrorFlag) {
    Token = kTokError;
    return;
  }
  if (LinePos < 1) LinePos = 1;
  for (;;) {
    while (LinePos <= static_cast<int>(LineText.size()) && IsBlank(LineText[LinePos - 1])) ++LinePos;
    if (LinePos > static_cast<int>(LineText.size())) {
      if (LineNo > LineCount) {
        Token = kTokEnd;
        return;
      }
      ++LineNo;
      if (LineNo > LineCount) {
        LineText = {};
        Token = kTokEnd;
        return;
      }
      LinePos = 1;
      FetchLine();
      continue;
    }
    if (LineText[LinePos - 1] == '{') {
      SkipRemark();
      continue;
    }
    break;
  }
  char c = LineText[LinePos - 1];
  if (c == '"' || c == '\'') {
    ReadStringLiteral();
  } else if (IsDigit(c)) {
    ReadNumberLiteral();
  } else if (c == ':' || c == '<' || c == '=' || c == '>') {
    ReadOperator();
  } else if (int16_t single = SingleCharToken(c); single >= 0) {
    Token = single;
    ++LinePos;
  } else {
    TokenText = ReadWord(LineText, LinePos, true, kWordStops);
    ClassifyWord();
  }
}

void ScriptInterpreter::ClassifyWord() {
  if (keywords.FindKeyword(TokenText)) {
    Token = keywords.current.tokenCode;
  } else if (routines.FindRoutine(TokenText)) {
    Token = kTokRoutine;
  } else if (variables.FindVariable(CallLevel, TokenText)) {
    Token = kTokLocalVar;
  } else if (variables.FindVariable(-1, TokenText)) {
    Token = kTokGlobalVar;
  } else {
    Token = kTokUnknown;
  }
}

// The delimiter doubled stands for itself; a literal never continues on the next line.
void ScriptInterpreter::ReadStringLiteral() {
  const char delimiter = LineText[LinePos - 1];
  const int length = static_cast<int>(LineText.size());
  TokenText.clear();
  ++LinePos;
  while (LinePos <= length) {
    char c = LineText[LinePos - 1];
    if (c != delimiter) {
      TokenText += c;
      ++LinePos;
    } else if (LinePos < length && LineText[LinePos] == delimiter) {
      TokenText += delimiter;
      LinePos += 2;
    } else {
      ++LinePos;
      Token = kTokString;
      return;
    }
  }
  Raise(5);
}

// A sign may follow the exponent mark at any distance, once.
void ScriptInterpreter::ReadNumberLiteral() {
  const int length = static_cast<int>(LineText.size());
  bool point = false, exponent = false, sign = false;
  TokenText.clear();
  for (;;) {
    TokenText += LineText[LinePos - 1];
    ++LinePos;
    if (LinePos > length) break;
    char c = LineText[LinePos - 1];
    if (IsDigit(c)) continue;
    if (c == '.') {
      if (point || exponent) Raise(6);
      point = true;
      continue;
    }
    if (c == 'E' || c == 'e') {
      if (exponent) Raise(7);
      exponent = true;
      continue;
    }
    if ((c == '+' || c == '-') && exponent && !sign) {
      sign = true;
      continue;
    }
    break;
  }
  Token = (point || exponent) ? kTokReal : kTokIntegerLit;
}

void ScriptInterpreter::ReadOperator() {
  char op[2] = {LineText[LinePos - 1], 0};
  size_t size = 1;
  ++LinePos;
  if (LinePos <= static_cast<int>(LineText.size())) {
    char next = LineText[LinePos - 1];
    if (next == '<' || next == '=' || next == '>') {
      op[1] = next;
      size = 2;
      ++LinePos;
    }
  }
  Token = OperatorToken(std::string_view(op, size));
}

// Remarks run from "{" to the first "}", across lines; they do not nest.
void ScriptInterpreter::SkipRemark() {
  for (;;) {
    if (LinePos > static_cast<int>(LineText.size())) {
      ++LineNo;
      if (LineNo > LineCount) {
        LineText = {};
        Token = kTokEnd;
        Raise(9);
      }
      LinePos = 1;
      FetchLine();
      continue;
    }
    if (LineText[LinePos - 1] == '}') {
      ++LinePos;
      return;
    }
    ++LinePos;
  }
}

void ScriptInterpreter::PushPosition() {
  PositionStack.push_back(SavedPosition{LineNo, Token, TokenText, CallLevel, LinePos});
}

void ScriptInterpreter::PopPosition() {
  if (PositionStack.empty()) Raise(10);
  SavedPosition& top = PositionStack.back();
  LineNo = top.line;
  Token = top.token;
  TokenText = std::move(top.tokenText);
  CallLevel = top.level;
  LinePos = top.position;
  PositionStack.pop_back();
  FetchLine();
}

int16_t ScriptInterpreter::PeekToken() {
  PushPosition();
  NextToken();
  int16_t peeked = Token;
  PopPosition();
  return peeked;
}

}  // namespace vortan
