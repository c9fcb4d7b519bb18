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
  const size_t i = static_cast<size_t>(LineNo);
  LineText = (LineNo >= 1 && i < lineIndex_.size()) ? std::string_view(*lineIndex_[i]) : std::string_view();
}

void ScriptInterpreter::JumpTo(int line, int column) {
  LineNo = line;
  LinePos = column;
  FetchLine();
}

Lexeme& ScriptInterpreter::FindLexemeHere() {
  Lexeme* known = lexemes_.Find(LineNo, LinePos);
  if (!known) known = &ScanLexeme();
  Lexeme* last = lastLexeme_;
  if (last && LinePos == last->endPos && LineNo == last->endLine) last->following = known;
  return *known;
}

void ScriptInterpreter::NextToken() {
  if (ErrorFlag) {
    Token = kTokError;
    return;
  }
  Lexeme& lexeme = LexemeHere();
  AdvancePast(lexeme);
  Token = lexeme.code == kTokUnknown ? Classify(lexeme) : lexeme.code;
}

void ScriptInterpreter::AdvancePast(Lexeme& lexeme) {
  if (lexeme.endLine != LineNo) {
    LineNo = lexeme.endLine;
    FetchLine();
  }
  LinePos = lexeme.endPos;
  if (lexeme.setsText) TokenText = lexeme.text;
  lastLexeme_ = &lexeme;
}

// The token NextToken would read next; the word's classification is done all the same, so the
// record it finds is current afterwards, as the evaluators expect.
int16_t ScriptInterpreter::PeekToken() {
  if (ErrorFlag) return kTokError;
  Lexeme& lexeme = LexemeHere();
  return lexeme.code == kTokUnknown ? Classify(lexeme) : lexeme.code;
}

// Reads the token at the reading position the long way, remembers what was found, and leaves
// the reading position, the token and its text as they were.
Lexeme& ScriptInterpreter::ScanLexeme() {
  const int line = LineNo, pos = LinePos;
  const int16_t token = Token;
  const std::string_view text = TokenText;
  ScanRaw();
  if (lexFailed_) {
    lexFailed_ = false;
    JumpTo(line, pos);
    Token = token;
    TokenText = text;
    return unreadable_;
  }
  auto lexeme = std::make_unique<Lexeme>();
  lexeme->code = Token;
  lexeme->endLine = LineNo;
  lexeme->endPos = LinePos;
  lexeme->setsText = Token == kTokString || Token == kTokReal || Token == kTokIntegerLit || Token == kTokUnknown;
  if (lexeme->setsText) lexeme->text = TokenText;
  if (Token == kTokUnknown) {
    lexeme->key.Set(TokenText);
    // The keywords never change once entered, so a keyword is known for good.
    if (keywords.FindKeyword(TokenText)) lexeme->code = lexeme->keyword = keywords.current.tokenCode;
  }
  JumpTo(line, pos);
  Token = token;
  TokenText = text;
  return *lexemes_.Add(line, pos, std::move(lexeme));
}

void ScriptInterpreter::ScanRaw() {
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
      if (lexFailed_) return;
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
    scanText_ = ReadWord(LineText, LinePos, true, kWordStops);
    TokenText = scanText_;
    Token = kTokUnknown;
  }
}

int16_t ScriptInterpreter::Classify(Lexeme& lexeme) {
  const int16_t word = ClassOf(lexeme);
  if (word == kTokRoutine) {
    routines.current = lexeme.routine;
  } else if (word != kTokUnknown) {
    variables.current = lexeme.variable;
  }
  return word;
}

// Looks the word up again in the tables as they are now: routine, local variable, global
// variable or unknown.
int16_t ScriptInterpreter::RefreshClass(Lexeme& lexeme) {
  if (lexeme.routineGeneration != routines.Generation()) {
    lexeme.isRoutine = routines.FindRoutine(lexeme.key.View());
    if (lexeme.isRoutine) lexeme.routine = routines.current;
    lexeme.routineGeneration = routines.Generation();
  }
  if (lexeme.isRoutine) return kTokRoutine;
  if (lexeme.variableGeneration != variables.Generation() || lexeme.variableLevel != CallLevel) {
    if (variables.FindVariable(CallLevel, lexeme.key.View())) {
      lexeme.variableToken = kTokLocalVar;
    } else if (variables.FindVariable(-1, lexeme.key.View())) {
      lexeme.variableToken = kTokGlobalVar;
    } else {
      lexeme.variableToken = kTokUnknown;
    }
    if (lexeme.variableToken != kTokUnknown) lexeme.variable = variables.current;
    lexeme.variableGeneration = variables.Generation();
    lexeme.variableLevel = CallLevel;
  }
  return lexeme.variableToken;
}

// A fault in the text itself. While a remembered shape looks ahead, the fault is only noted:
// the expression is then read the long way, and the fault is reported if and when the
// token is really read, after whatever that reading does first.
void ScriptInterpreter::LexError(Error code) {
  if (!lookingAhead_) Raise(code);
  lexFailed_ = true;
}

// The delimiter doubled stands for itself; a literal never continues on the next line.
void ScriptInterpreter::ReadStringLiteral() {
  const char delimiter = LineText[LinePos - 1];
  const int length = static_cast<int>(LineText.size());
  scanText_.clear();
  ++LinePos;
  while (LinePos <= length) {
    char c = LineText[LinePos - 1];
    if (c != delimiter) {
      scanText_ += c;
      ++LinePos;
    } else if (LinePos < length && LineText[LinePos] == delimiter) {
      scanText_ += delimiter;
      LinePos += 2;
    } else {
      ++LinePos;
      Token = kTokString;
      TokenText = scanText_;
      return;
    }
  }
  TokenText = scanText_;
  LexError(Error::kStringNotTerminated);
}

// A sign may follow the exponent mark at any distance, once.
void ScriptInterpreter::ReadNumberLiteral() {
  const int length = static_cast<int>(LineText.size());
  bool point = false, exponent = false, sign = false;
  scanText_.clear();
  for (;;) {
    scanText_ += LineText[LinePos - 1];
    ++LinePos;
    if (LinePos > length) break;
    char c = LineText[LinePos - 1];
    if (IsDigit(c)) continue;
    if (c == '.') {
      if (point || exponent) return LexError(Error::kImproperPoint);
      point = true;
      continue;
    }
    if (c == 'E' || c == 'e') {
      if (exponent) return LexError(Error::kMultipleExponents);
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
  TokenText = scanText_;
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
        return LexError(Error::kRemarkNotClosed);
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
  if (PositionStack.empty()) Raise(Error::kUnbalancedPushPop);
  SavedPosition& top = PositionStack.back();
  LineNo = top.line;
  Token = top.token;
  TokenText = top.tokenText;
  CallLevel = top.level;
  LinePos = top.position;
  PositionStack.pop_back();
  FetchLine();
}


}  // namespace vortan
