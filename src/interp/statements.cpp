// Statements run straight from the token stream. Loops remember the position after their
// opening keyword in "LOOP" and jump back to it; branches that must not run are passed over
// by reading tokens without executing them.
#include "base/exit.h"
#include "base/stack_room.h"
#include "base/textfile.h"
#include "interp/interpreter.h"
#include "interp/skip_sets.h"

namespace vortan {

namespace {
bool IsEmptyStatement(int16_t t) {
  return t == kTokElse || t == kTokEndif || t == kTokSemicolon || t == kTokEndcase;
}
}  // namespace

// A statement loop ends at an empty statement in its terminator set (ENDIF, ELSE, ENDCASE),
// at the end of the text, when the running routine has ended, or when a CONTINUE went back to
// the start of a loop that holds it. The closing keyword a nested IF or SWITCH leaves current
// does not end the enclosing loop.
void ScriptInterpreter::RunStatements(const TokenSet& terminators) {
  if (StackRunningOut()) RunTimeError(RunTimeFault::kStackOverflow);
  const int16_t loopDepthAtEntry = LoopDepth;
  for (;;) {
    if (++statementCount_ % kStatementsPerIdle == 0) {
      PollStopSignals();
      Idle();
    }
    if (accelerator_ && !observer_ && !ErrorFlag) {
      Lexeme& first = LexemeHere();
      if (first.statementStarts != kStatementLeftToWalker && accelerator_->RunStatement(first)) {
        if (StatementLoopEnds(loopDepthAtEntry)) return;
        continue;
      }
    }
    NextToken();
    const int16_t t = Token;
    if (t == kTokEnd || t == kTokError) return;
    if (IsEmptyStatement(t)) {
      if (terminators.Has(t)) return;
      continue;
    }
    statementStart_ = lastLexeme_;
    if (observer_) [[unlikely]] observer_->AtStatement(*this);
    RunStatement(t);
    if (StatementLoopEnds(loopDepthAtEntry)) return;
  }
}

// A CONTINUE taken inside an IF or SWITCH branch of a loop's body has already moved the
// reading position back to the loop's start (or past its end): every statement loop opened
// inside that body returns, and the one that ran the loop statement goes on from there. So
// a loop goes round any number of times in constant room.
bool ScriptInterpreter::StatementLoopEnds(int16_t loopDepthAtEntry) {
  if (continuedLoop_ != 0) {
    if (loopDepthAtEntry >= continuedLoop_) return true;
    continuedLoop_ = 0;
  }
  return returning_ || Token == kTokEnd || Token == kTokError;
}

void ScriptInterpreter::RunStatement(int16_t t) {
  switch (t) {
    case kTokGlobal: Declare(-1); break;
    case kTokLocal: Declare(CallLevel); break;
    case kTokWrite: RunWrite(false); break;
    case kTokWriteln: RunWriteln(); break;
    case kTokEndProc: EndRoutine(); break;
    case kTokLocalVar:
    case kTokGlobalVar: RunAssignment(); break;
    case kTokIf: RunIf(); break;
    case kTokWhile: RunWhile(); break;
    case kTokWend: RunWend(); break;
    case kTokFor: RunFor(); break;
    case kTokEndfor: RunEndFor(); break;
    case kTokRepeat: RunRepeat(); break;
    case kTokUntil: RunUntil(); break;
    case kTokReadln: RunRead(true); break;
    case kTokRead: RunRead(false); break;
    case kTokRoutine: RunRoutineStatement(); break;
    case kTokReturn: RunReturn(); break;
    case kTokContinue: RunContinue(); break;
    case kTokSwitch: RunSwitch(); break;
    default:
      TextFile::ConsoleOutput().WriteLineEnd();
      Raise(Error::kSyntaxError);
  }
}

// Inside a function, its own name followed by ":=" assigns the result; otherwise a call.
void ScriptInterpreter::RunRoutineStatement() {
  RoutineRecord routine = routines.current;
  if (CurrentFrame && TokenText == CurrentFrame->routineName && PeekToken() == kTokAssign) {
    NextToken();
    SetResult();
    return;
  }
  CallRoutine(routine);
}

// Skipping only looks for keywords, so words are not looked up in the routine and variable
// tables. Where a skip from a position ends is remembered, since the text never changes.
void ScriptInterpreter::SkipBlock(const SkipSets& sets) {
  if (sets.stop.Has(Token) || Token == kTokEnd || Token == kTokError) return;
  if (ErrorFlag) {
    Token = kTokError;
    return;
  }
  if (!rememberFacts_) {
    ScanToSkipEnd(sets);
    return;
  }
  Lexeme& start = LexemeHere();
  LexemeFacts& facts = lexemes_.FactsOf(start);
  if (!facts.skips) facts.skips = std::make_unique<SkipEnds>();
  SkipEnds& known = *facts.skips;
  const auto kind = static_cast<size_t>(sets.kind);
  if (known.known[kind]) {
    GoTo(known.ends[kind]);
    return;
  }
  if (Lexeme* stop = SkipEndFrom(start, sets)) {
    AdvancePast(*stop);
    Token = stop->code;
  } else {
    ScanToSkipEnd(sets);
  }
  known.ends[kind] = Here();
  known.known[kind] = true;
}

// The token a skip from `from` stops at: the first stop token outside nested blocks of the
// skip's own kind. A nested block whose end an earlier skip found is passed over in one step,
// so that reading a script's blocks costs its length, however deep they nest. None when the
// text ends first or holds a token that cannot be read; the reading position is not moved.
Lexeme* ScriptInterpreter::SkipEndFrom(Lexeme& from, const SkipSets& sets) {
  std::vector<Lexeme*> opened;  // the nested blocks under way
  for (Lexeme* at = &from; at; at = LexemeAt(at->endLine, at->endPos)) {
    const int16_t code = at->code;
    if (code == kTokEnd) return nullptr;
    if (sets.open.Has(code)) {
      if (const LexemeFacts* facts = lexemes_.KnownFacts(*at); facts && facts->blockEnd) {
        at = facts->blockEnd;
        continue;
      }
      opened.push_back(at);
    } else if (sets.close.Has(code) && !opened.empty()) {
      lexemes_.FactsOf(*opened.back()).blockEnd = at;
      opened.pop_back();
    } else if (opened.empty() && sets.stop.Has(code)) {
      return at;
    }
  }
  return nullptr;
}

// The token by token pass, which meets a fault in the text where the reading position stands
// and stops at the end of the text.
void ScriptInterpreter::ScanToSkipEnd(const SkipSets& sets) {
  int depth = 0;
  for (;;) {
    Lexeme& lexeme = LexemeHere();
    AdvancePast(lexeme);
    Token = lexeme.code;  // routine and variable names need no look-up: no set holds them
    if (Token == kTokEnd) break;
    if (sets.open.Has(Token)) {
      ++depth;
    } else if (sets.close.Has(Token) && depth > 0) {
      --depth;
    } else if (depth == 0 && sets.stop.Has(Token)) {
      break;
    }
  }
}

void ScriptInterpreter::GoTo(const ReadingPoint& point) {
  JumpTo(point.line, point.pos);
  Token = point.token;
  TokenText = point.text;
  lastLexeme_ = point.last;
}

void ScriptInterpreter::ExpectToken(int16_t code, std::string_view text) {
  NextToken();
  if (Token != code) Raise(Error::kTokenExpected, text);
}

// Both look for a keyword or an operator: a word is never one, so whatever the next word
// names need not be looked up here (it is when it is read).
bool ScriptInterpreter::NextIs(int16_t code) { return !ErrorFlag && LexemeHere().code == code; }

void ScriptInterpreter::SkipIf(int16_t code) {
  if (NextIs(code)) NextToken();
}

void ScriptInterpreter::RunIf() { RunIfBranches(EvalBoolean()); }

void ScriptInterpreter::RunIfBranches(bool condition) {
  SkipIf(kTokThen);
  SkipIf(kTokBegin);
  if (condition) {
    RunStatements(TokenSet{kTokElse, kTokEndif, kTokReturn});
    if (returning_ || continuedLoop_ != 0) return;
    if (Token == kTokElse) SkipBlock(kSkipToEndif);
    return;
  }
  SkipBlock(kSkipToElseOrEndif);
  if (Token == kTokElse) {
    RunStatements(TokenSet{kTokEndif, kTokReturn});
  } else if (Token != kTokEndif) {
    Raise(Error::kEndifExpected);
  }
}

// ---- Loops ----

void ScriptInterpreter::StoreNewLoop(int16_t kind) {
  ++LoopDepth;
  LoopRecord& r = loops.current;
  r = LoopRecord{};
  r.loopLevel = LoopDepth;
  r.loopKind = kind;
  r.startLine = static_cast<int16_t>(LineNo);
  r.startColumn = static_cast<int16_t>(LinePos);
  r.endLine = 0;
}

LoopRecord ScriptInterpreter::InnermostLoop(int16_t kind, Error error) {
  if (!loops.FindLoop(LoopDepth) || loops.current.loopKind != kind) Raise(error);
  return loops.current;
}

// The closing keyword records the position after it the first time it runs.
void ScriptInterpreter::LearnLoopEnd(LoopRecord& loop) {
  if (loop.endLine != 0) return;
  loop.endLine = static_cast<int16_t>(LineNo);
  loop.endColumn = static_cast<int16_t>(LinePos);
  loops.current = loop;
  loops.Store();
}

// Leaves the innermost loop: a jump when its end is known, else a skip to its closing keyword.
void ScriptInterpreter::LeaveLoop(const SkipSets& sets, int16_t closer, Error error) {
  LoopRecord loop{};
  loops.FindLoop(LoopDepth);
  loop = loops.current;
  if (loop.endLine != 0) {
    JumpTo(loop.endLine, loop.endColumn);
  } else {
    SkipBlock(sets);
    if (Token != closer) Raise(error);
  }
  loops.RemoveLoop(LoopDepth);
  --LoopDepth;
}

void ScriptInterpreter::RunWhile() {
  StoreNewLoop(kTokWhile);
  loops.Store();
  TestWhile();
}

void ScriptInterpreter::TestWhile() {
  if (EvalBoolean()) return;
  LeaveLoop(kSkipWhile, kTokWend, Error::kWendExpected);
}

void ScriptInterpreter::RunWend() {
  LoopRecord loop = InnermostLoop(kTokWhile, Error::kLastWasNotWhile);
  LearnLoopEnd(loop);
  JumpTo(loop.startLine, loop.startColumn);
  TestWhile();
}

void ScriptInterpreter::RunFor() {
  NextToken();
  if (Token != kTokLocalVar && Token != kTokGlobalVar) Raise(Error::kVariableExpected);
  const VarRef control = CurrentVariable();
  if (!IsNumericType(control.type)) Raise(Error::kNumericVariableExpected);
  ExpectToken(kTokAssign, ":=");
  StoreNewLoop(kTokFor);
  LoopRecord loop = loops.current;
  loop.controlScope = control.scope;
  loop.controlVar = control.name;
  StoreNumber(control.type, FindStorage(control), EvalNumeric());
  NextToken();
  double step;
  if (Token == kTokTo) {
    step = 1.0;
  } else if (Token == kTokDownto) {
    step = -1.0;
  } else {
    Raise(Error::kToOrDowntoExpected);
  }
  loop.forLimit = Float48::FromDouble(EvalNumeric());
  if (NextIs(kTokStep)) {
    NextToken();
    step = EvalNumeric();
  }
  loop.forStep = Float48::FromDouble(step);
  loop.startLine = static_cast<int16_t>(LineNo);
  loop.startColumn = static_cast<int16_t>(LinePos);
  loops.current = loop;
  loops.Store();
  TestFor(loop);
}

// The control variable is looked up by scope and name each time; the look-up is remembered
// while the variables table is unchanged.
double ScriptInterpreter::ReadControlVariable(const LoopRecord& loop, VarRef& control) {
  VarRef& known = controlVariable_;
  if (known.generation != variables.Generation() || known.scope != loop.controlScope ||
      !(known.name == loop.controlVar)) {
    if (!variables.FindVariable(loop.controlScope, loop.controlVar.View())) Raise(Error::kVariableExpected);
    known = CurrentVariable();
  }
  control = known;
  return ReadNumber(control.type, control.storage);
}

void ScriptInterpreter::TestFor(const LoopRecord& loop) {
  VarRef control{};
  const double value = RoundToFloat48(ReadControlVariable(loop, control));
  const double limit = loop.forLimit.ToDouble();
  const bool goOn = loop.forStep.ToDouble() > 0 ? value <= limit : value >= limit;
  if (goOn) return;
  LeaveLoop(kSkipFor, kTokEndfor, Error::kEndforExpected);
}

// A REAL control variable keeps the exact sum; integer types are truncated to their width.
void ScriptInterpreter::StepForVariable(const LoopRecord& loop) {
  VarRef control{};
  const double value = ReadControlVariable(loop, control);
  StoreNumber(control.type, control.storage, CheckRange(value + loop.forStep.ToDouble()));
}

void ScriptInterpreter::RunEndFor() {
  LoopRecord loop = InnermostLoop(kTokFor, Error::kLastWasNotFor);
  LearnLoopEnd(loop);
  StepForVariable(loop);
  JumpTo(loop.startLine, loop.startColumn);
  TestFor(loop);
}

void ScriptInterpreter::RunRepeat() {
  StoreNewLoop(kTokRepeat);
  loops.Store();
}

void ScriptInterpreter::RunUntil() {
  const LoopRecord loop = InnermostLoop(kTokRepeat, Error::kLastWasNotRepeat);
  if (!EvalBoolean()) {
    JumpTo(loop.startLine, loop.startColumn);
    return;
  }
  loops.RemoveLoop(LoopDepth);
  --LoopDepth;
}

// A loop opened by a routine that called this one is gone on with in place, as before: its
// statement loops belong to the caller, so there is nothing of this routine to unwind.
void ScriptInterpreter::RunContinue() {
  if (!loops.FindLoop(LoopDepth)) Raise(Error::kUnrecognisedLoop);
  const LoopRecord loop = loops.current;
  if (loop.loopKind == kTokWhile) {
    JumpTo(loop.startLine, loop.startColumn);
    TestWhile();
  } else if (loop.loopKind == kTokFor) {
    StepForVariable(loop);
    JumpTo(loop.startLine, loop.startColumn);
    TestFor(loop);
  } else {
    Raise(Error::kUnrecognisedLoop);
  }
  const int16_t loopDepthAtCall = CurrentFrame ? CurrentFrame->loopDepthAtCall : 0;
  if (loop.loopLevel > loopDepthAtCall) continuedLoop_ = loop.loopLevel;
}

// Loop records opened by a routine that ends are dropped with it.
void ScriptInterpreter::UnwindLoops(int16_t depth) {
  while (LoopDepth > depth) {
    loops.RemoveLoop(LoopDepth);
    --LoopDepth;
  }
}

}  // namespace vortan
