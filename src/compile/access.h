// The interpreter's inner state as the compiled path needs it: the same private steps the
// walker takes, named once here so that the rest of this folder stays on the public side.
#pragma once

#include "interp/interpreter.h"

namespace vortan {

class CompiledPathAccess {
 public:
  static int16_t ClassOf(ScriptInterpreter& in, Lexeme& word) { return in.ClassOf(word); }
  static int16_t Classify(ScriptInterpreter& in, Lexeme& word) { return in.Classify(word); }
  static void AdvancePast(ScriptInterpreter& in, Lexeme& lexeme) { in.AdvancePast(lexeme); }
  static void MoveAfterShape(ScriptInterpreter& in, const NumericShape& shape, int16_t lastWord) {
    in.MoveAfterShape(shape, lastWord);
  }
  static Lexeme* LexemeAt(ScriptInterpreter& in, int line, int pos) { return in.LexemeAt(line, pos); }
  // The token a skip from `from` stops at, as SkipBlock finds it; none when the text ends first.
  static Lexeme* SkipEndFrom(ScriptInterpreter& in, Lexeme& from, const SkipSets& sets) {
    return in.SkipEndFrom(from, sets);
  }
  static void MarkStatementStart(ScriptInterpreter& in, const Lexeme& first) { in.statementStart_ = &first; }
  static VarRef CurrentVariable(const ScriptInterpreter& in) { return in.CurrentVariable(); }
  static void* FindStorage(ScriptInterpreter& in, const VarRef& v) { return in.FindStorage(v); }
  static void RunIfBranches(ScriptInterpreter& in, bool condition) { in.RunIfBranches(condition); }
  static int16_t AssignValue(ScriptInterpreter& in, const VarRef& target) { return in.AssignValue(target); }
  // The shape of the expression (or condition) that starts with this token, which begins at
  // the reading position (line, pos); read now if the walker has not read it yet. Reading
  // looks ahead without moving the reading position, and a fault it meets only gives it up.
  static const NumericShape* ShapeAt(ScriptInterpreter& in, Lexeme& start, int line, int pos, bool condition) {
    if (const LexemeFacts* facts = in.lexemes_.KnownFacts(start); facts && (condition ? facts->conditionRead : facts->shapeRead))
      return condition ? facts->condition.get() : facts->shape.get();
    return in.ReadShape(start, condition, line, pos);
  }
  // The shape that starts with this token, if the walker has read it.
  static const NumericShape* KnownShape(ScriptInterpreter& in, const Lexeme& start, bool condition) {
    const LexemeFacts* facts = in.lexemes_.KnownFacts(start);
    if (!facts) return nullptr;
    return condition ? facts->condition.get() : facts->shape.get();
  }
  // What is known of the statement that starts here: none yet, or made now.
  static const LexemeFacts* KnownFacts(ScriptInterpreter& in, const Lexeme& start) { return in.lexemes_.KnownFacts(start); }
  static LexemeFacts& FactsOf(ScriptInterpreter& in, Lexeme& start) { return in.lexemes_.FactsOf(start); }
  static void SetLastLexeme(ScriptInterpreter& in, Lexeme* lexeme) { in.lastLexeme_ = lexeme; }
  static CallFrame& AcquireFrame(ScriptInterpreter& in) { return in.calls_.AcquireFrame(); }
  static void StoreVariable(ScriptInterpreter& in, int16_t scope, std::string_view name, int16_t type, void* storage) {
    in.StoreVariable(scope, name, type, storage);
  }
  static const std::vector<ParamRecord>& ParamsOf(ScriptInterpreter& in, const RoutineRecord& routine) {
    return in.calls_.ParamsOf(routine, in.params);
  }
  // A reading of a call's arguments, made visible to reports as the walker's own would be.
  using ArgumentsRead = ScriptInterpreter::ArgumentsRead;
  static void ShowArgumentsRead(ScriptInterpreter& in, ArgumentsRead& reading) {
    reading.outer = in.argumentsRead_;
    in.argumentsRead_ = &reading;
  }
  static bool LiteralOf(ScriptInterpreter& in, Lexeme& lexeme, double& value) { return in.LiteralOf(lexeme, value); }
  static uint32_t& StatementCount(ScriptInterpreter& in) { return in.statementCount_; }
  static void Idle(ScriptInterpreter& in) { in.Idle(); }
  static void ReportRunTimeFaultPlace(ScriptInterpreter& in, RunTimeFault fault) { in.ReportRunTimeFaultPlace(fault); }
  [[noreturn]] static void Raise(ScriptInterpreter& in, Error code, std::string_view extra) { in.Raise(code, extra); }
};

}  // namespace vortan
