// The interpreter's reading position moves token by token. Each token is scanned once, at the
// first read of its position, and remembered with where it ends; a word is classified each
// time it is read: keyword, routine, local, global or unknown.
#include "interp/interpreter.h"
#include "interp/scanner.h"

namespace vortan {

Scanner ScriptInterpreter::ScriptScanner() const { return Scanner(lineIndex_, LineCount); }

void ScriptInterpreter::FetchLine() { LineText = ScriptScanner().LineText(LineNo); }

void ScriptInterpreter::JumpTo(int line, int column) {
  LineNo = line;
  LinePos = column;
  FetchLine();
}


Lexeme& ScriptInterpreter::FindLexemeHere() {
  Lexeme* known = lexemes_.Find(LineNo, LinePos);
  if (!known) known = &ScanHere();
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
  if (lexeme.setsText) TokenText = lexeme.spelling->text;
  lastLexeme_ = &lexeme;
}

// The token NextToken would read next; the word's classification is done all the same, so the
// record it finds is current afterwards, as the evaluators expect.
int16_t ScriptInterpreter::PeekToken() {
  if (ErrorFlag) return kTokError;
  Lexeme& lexeme = LexemeHere();
  return lexeme.code == kTokUnknown ? Classify(lexeme) : lexeme.code;
}

// The first read of a position: a fault in the text is reported here. Each position is
// scanned once, so this is kept out of the token readers, which stay small enough to inline.
[[gnu::cold, gnu::noinline]] Lexeme& ScriptInterpreter::ScanHere() {
  ScannedToken scanned = ScriptScanner().Scan(LineNo, LinePos);
  if (scanned.fault) RaiseScanFault(*scanned.fault);
  return Remember(LineNo, LinePos, std::move(scanned));
}

// The token at a position ahead of the reading position, without moving it; null when the
// text there has a fault, which is reported only if and when the reading position gets there.
Lexeme* ScriptInterpreter::LexemeAt(int line, int pos) {
  if (Lexeme* known = lexemes_.Find(line, pos)) return known;
  ScannedToken scanned = ScriptScanner().Scan(line, pos);
  if (scanned.fault) return nullptr;
  return &Remember(line, pos, std::move(scanned));
}

Lexeme& ScriptInterpreter::Remember(int line, int pos, ScannedToken scanned) {
  Lexeme lexeme;
  lexeme.code = scanned.code;
  lexeme.startPos = static_cast<uint16_t>(scanned.startPos);
  lexeme.endLine = static_cast<int16_t>(scanned.endLine);
  lexeme.endPos = static_cast<uint16_t>(scanned.endPos);
  lexeme.setsText = scanned.code == kTokString || scanned.code == kTokReal || scanned.code == kTokIntegerLit ||
                    scanned.code == kTokUnknown;
  if (scanned.code == kTokUnknown) {
    lexeme.spelling = &lexemes_.WordSpelling(scanned.text);
    Spelling& word = *lexeme.spelling;
    if (!word.spelt) SpellWord(word);
    if (word.keyword >= 0) lexeme.code = word.keyword;
  } else if (lexeme.setsText) {
    lexeme.spelling = &lexemes_.LiteralSpelling(scanned.text);
  }
  return *lexemes_.Add(line, pos, lexeme);
}

// The first time a word is spelt so: its key, and whether it is a keyword. The keywords never
// change once entered, so a keyword is known for good.
void ScriptInterpreter::SpellWord(Spelling& word) {
  word.spelt = true;
  word.key.Set(word.text);
  if (keywords.FindKeyword(word.text)) word.keyword = keywords.current.tokenCode;
}

// A fault in the text is reported where the scan stood when it found it.
void ScriptInterpreter::RaiseScanFault(const ScanFault& fault) {
  JumpTo(fault.line, fault.pos);
  faultTokenPos_ = fault.tokenPos;
  Raise(fault.error);
}

int16_t ScriptInterpreter::Classify(Lexeme& lexeme) {
  const int16_t word = ClassOf(lexeme);
  if (word == kTokRoutine) {
    routines.current = lexeme.spelling->routine;
  } else if (word != kTokUnknown) {
    variables.current = lexeme.spelling->variable;
  }
  return word;
}

// Looks the word up again in the tables as they are now: routine, local variable, global
// variable or unknown.
int16_t ScriptInterpreter::RefreshClass(Lexeme& token) {
  Spelling& word = *token.spelling;
  if (word.routineGeneration != routines.Generation() || !rememberFacts_) {
    word.isRoutine = routines.FindRoutine(word.key.View());
    if (word.isRoutine) word.routine = routines.current;
    word.routineGeneration = routines.Generation();
  }
  if (word.isRoutine) return kTokRoutine;
  if (word.variableGeneration != variables.Generation() || word.variableLevel != CallLevel || !rememberFacts_) {
    if (variables.FindVariable(CallLevel, word.key.View())) {
      word.variableToken = kTokLocalVar;
    } else if (variables.FindVariable(-1, word.key.View())) {
      word.variableToken = kTokGlobalVar;
    } else {
      word.variableToken = kTokUnknown;
    }
    if (word.variableToken != kTokUnknown) word.variable = variables.current;
    word.variableGeneration = variables.Generation();
    word.variableLevel = CallLevel;
  }
  return word.variableToken;
}

// A number literal's value, converted the first time it is asked for.
bool ScriptInterpreter::LiteralOf(Lexeme& token, double& value) {
  Spelling& literal = *token.spelling;
  if (!literal.numberConverted) {
    literal.numberValid = ParseNumberLiteral(literal.text, literal.number);
    literal.numberConverted = true;
  }
  value = literal.number;
  return literal.numberValid;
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
