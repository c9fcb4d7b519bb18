// The compiled path's one way into the interpreter (compile/, docs/internals.md, "Two paths").
// The compiled path runs what the walker has read and hands control back with the reading
// state set exactly as the walker would leave it, so it needs a few of the walker's own steps
// and a little of its private state. This class names all of it, and it is the only friend of
// ScriptInterpreter outside the walker's own code: the compiled path may set the reading state
// below, take the steps below and consult the memory below, and nothing else that is private.
//
// Every function forwards to the interpreter and is inline: the compiled path's hot loops
// call these, and they cost what calling the member directly costs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "interp/interpreter.h"

namespace vortan {

class CompiledPathAccess {
 public:
  // ---- The reading state it may set, as the walker leaves it ----
  // The reading position (line, position); the line's text is fetched.
  static void MoveTo(ScriptInterpreter& in, int line, int pos) { in.JumpTo(line, pos); }
  static void SetToken(ScriptInterpreter& in, int16_t token) { in.Token = token; }
  static void SetTokenText(ScriptInterpreter& in, std::string_view text) { in.TokenText = text; }
  // The token the last NextToken read.
  static void SetLastLexeme(ScriptInterpreter& in, Lexeme* lexeme) { in.lastLexeme_ = lexeme; }
  // The first token of the statement being run, which reports name.
  static void MarkStatementStart(ScriptInterpreter& in, const Lexeme& first) { in.statementStart_ = &first; }

  // ---- The walker's steps it may take ----
  // A word's class (keyword, routine, local or global variable, unknown): ClassOf without
  // touching the tables' buffers, remembered while the tables are unchanged; Classify leaving
  // the record found in the table's buffer, as a look-up does.
  static int16_t ClassOf(ScriptInterpreter& in, Lexeme& word) { return in.ClassOf(word); }
  static int16_t Classify(ScriptInterpreter& in, Lexeme& word) { return in.Classify(word); }
  // The reading state reading this token leaves, and the state the walker's evaluation of a
  // shape leaves (its last word classified as `lastWord`).
  static void AdvancePast(ScriptInterpreter& in, Lexeme& lexeme) { in.AdvancePast(lexeme); }
  static void MoveAfterShape(ScriptInterpreter& in, const NumericShape& shape, int16_t lastWord) {
    in.MoveAfterShape(shape, lastWord);
  }
  // The token a skip from `from` stops at, as SkipBlock finds it; none when the text ends first.
  static Lexeme* SkipEndFrom(ScriptInterpreter& in, Lexeme& from, const SkipSets& sets) {
    return in.SkipEndFrom(from, sets);
  }
  // Runs the branch of an IF whose condition has been evaluated, and passes over the other.
  static void RunIfBranches(ScriptInterpreter& in, bool condition) { in.RunIfBranches(condition); }
  // The variable whose record is in the "VAR" buffer, its storage, and the assignment of the
  // value that starts at the reading position (the token after it is returned).
  static VarRef CurrentVariable(const ScriptInterpreter& in) { return in.CurrentVariable(); }
  static void* FindStorage(ScriptInterpreter& in, const VarRef& v) { return in.FindStorage(v); }
  static int16_t AssignValue(ScriptInterpreter& in, const VarRef& target) { return in.AssignValue(target); }
  static void StoreVariable(ScriptInterpreter& in, int16_t scope, std::string_view name, int16_t type, void* storage) {
    in.StoreVariable(scope, name, type, storage);
  }
  [[noreturn]] static void Raise(ScriptInterpreter& in, Error code, std::string_view extra) { in.Raise(code, extra); }
  static void ReportRunTimeFaultPlace(ScriptInterpreter& in, RunTimeFault fault) { in.ReportRunTimeFaultPlace(fault); }
  // What the walker does every so many statements (the window, through the object's own type).
  static void Idle(ScriptInterpreter& in) { in.Idle(); }
  // The statements run so far, which the compiled path counts on as the walker does.
  static uint32_t& StatementCount(ScriptInterpreter& in) { return in.statementCount_; }
  // A call frame from the interpreter's store, for an activation made visible to a report.
  static CallFrame& AcquireFrame(ScriptInterpreter& in) { return in.calls_.AcquireFrame(); }
  // A reading of a call's arguments, made visible to reports as the walker's own would be.
  using ArgumentsRead = ScriptInterpreter::ArgumentsRead;
  static void ShowArgumentsRead(ScriptInterpreter& in, ArgumentsRead& reading) {
    reading.outer = in.argumentsRead_;
    in.argumentsRead_ = &reading;
  }

  // ---- The memory and tables it may consult ----
  // The token that starts at (line, pos), read if need be; none past the text's end.
  static Lexeme* LexemeAt(ScriptInterpreter& in, int line, int pos) { return in.LexemeAt(line, pos); }
  // The shape of the expression (or condition) that starts with this token, which begins at
  // the reading position (line, pos); read now if the walker has not read it yet. Reading
  // looks ahead without moving the reading position, and a fault it meets only gives it up.
  static const NumericShape* ShapeAt(ScriptInterpreter& in, Lexeme& start, int line, int pos, bool condition) {
    const NumericShape* known = nullptr;
    if (in.lexemes_.ShapeRead(start, condition, known)) return known;
    return in.ReadShape(start, condition, line, pos);
  }
  // The shape that starts with this token, if the walker has read it.
  static const NumericShape* KnownShape(ScriptInterpreter& in, const Lexeme& start, bool condition) {
    const NumericShape* known = nullptr;
    in.lexemes_.ShapeRead(start, condition, known);
    return known;
  }
  // What is known of the statement that starts here: none yet, or made now.
  static const LexemeFacts* KnownFacts(ScriptInterpreter& in, const Lexeme& start) { return in.lexemes_.KnownFacts(start); }
  static LexemeFacts& FactsOf(ScriptInterpreter& in, Lexeme& start) { return in.lexemes_.FactsOf(start); }
  // The value of a number literal, as the walker converts it.
  static bool LiteralOf(ScriptInterpreter& in, Lexeme& lexeme, double& value) { return in.LiteralOf(lexeme, value); }
  // A routine's parameters in order, from the "PRM" table.
  static const std::vector<ParamRecord>& ParamsOf(ScriptInterpreter& in, const RoutineRecord& routine) {
    return in.calls_.ParamsOf(routine, in.params);
  }
};

}  // namespace vortan
