// The script interpreter: the reading position, the current token, the tables that hold the
// script's lines, labels, routines, variables and loops, the command catalogue and the chain
// of routine activations. Scripts run straight from their source text: the reading position
// is the program counter, and loops and calls move it.
//
// The public fields are the state a script's run is made of; the private fields below them
// are what the interpreter remembers to go faster (docs/internals.md names each) and the call
// machinery (calls.h). Each section of members says the file it lives in.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/diagnostic.h"
#include "base/exit.h"
#include "base/type_codes.h"
#include "interp/accelerator.h"
#include "interp/calls.h"
#include "interp/error_codes.h"
#include "interp/inspection.h"
#include "interp/lexeme_cache.h"
#include "interp/numeric_cache.h"
#include "interp/registry.h"
#include "interp/scanner.h"
#include "interp/statement_observer.h"
#include "interp/text_pool.h"
#include "interp/tokens.h"
#include "interp/values.h"
#include "tables/records.h"

namespace vortan {

// The window and the stop signals are seen to once every so many statements.
inline constexpr uint32_t kStatementsPerIdle = 1024;

// One saved reading position.
struct SavedPosition {
  int line;
  int16_t token;
  std::string_view tokenText;
  int16_t level;
  int position;
};

// A set of token codes (0 to 255).
class TokenSet {
 public:
  constexpr TokenSet(std::initializer_list<int> codes) {
    for (int c : codes) bits_[static_cast<size_t>(c) / 64] |= uint64_t{1} << (c % 64);
  }
  constexpr bool Has(int code) const {
    return code >= 0 && code < 256 && (bits_[static_cast<size_t>(code) / 64] >> (code % 64)) & 1;
  }

 private:
  std::array<uint64_t, 4> bits_{};
};

// What SkipBlock passes over: it stops at a stop token outside nested open/close pairs.
struct SkipSets {
  TokenSet stop;
  TokenSet open;
  TokenSet close;
  SkipKind kind;  // where the skip's end is remembered
};

// A variable as the evaluators see it right after its name was read.
struct VarRef {
  int16_t scope;
  int16_t type;
  void* storage;
  Name name;
  uint64_t generation;  // of the "VAR" table when it was read: storage is valid while it holds
};

class TextFile;

class ScriptInterpreter {
 public:
  // Creates the tables and enters the keywords, the given commands (the program's math and
  // string library) and the system procedures.
  explicit ScriptInterpreter(std::span<const CommandSpec> coreCommands);
  virtual ~ScriptInterpreter();

  // What a derived interpreter may change: its own commands, how a report is shown, what it
  // does with each line read and with the system procedures.
  virtual void RegisterSystemProcs();
  [[noreturn]] virtual void ReportError(std::string_view message);
  [[noreturn]] virtual void RaiseError(Error code, std::string_view extra = {});
  virtual void RunProcedure(std::string_view name);
  virtual void ExecSystemProc();
  virtual void RegisterExtensions();
  virtual void LineHook(std::string_view line);

  void LoadFile(std::string_view fileName);
  const std::string& ScriptName() const { return scriptName_; }

  // A stopped run, as a debugger sees it (inspection.cpp, probe.cpp). None of them changes
  // what the run does next.
  std::vector<FrameView> StackFrames();
  // The variables of a scope (a frame's, or kGlobalScope): parameters first, in order.
  std::vector<VariableView> VariablesOf(int16_t scope);
  // Evaluates an expression in the scope of a frame (a condition: as a boolean). Routines of
  // the script and commands with effects are refused; a fault is told, not reported.
  ProbeOutcome Probe(std::string_view expression, int16_t scope, bool condition);
  // Keeps a window responding while the run waits for a debugger.
  void ServeWindow() { Idle(); }

  // Each statement run is shown on standard error with its place and its line; the statements
  // are then all read by the walker.
  void TraceStatements(bool on);
  // The observer is told of every statement and of the fault that ends a run (none: not
  // followed). It is installed before the run and outlives it; it replaces the trace.
  void Observe(StatementObserver* observer) { observer_ = observer; }

  // Statements and numeric shapes are offered to the accelerator first (none: the walker
  // alone). It is installed before the script is loaded and lives as long as the interpreter.
  void Accelerate(std::unique_ptr<Accelerator> accelerator) { accelerator_ = std::move(accelerator); }
  // The reference mode: no numeric shapes, skip ends, SWITCH targets or word classes are
  // remembered, so that every expression is read by the long evaluators and every skip and
  // look-up is made again; a run must give exactly what it gives with them.
  void RememberNoFacts() { rememberFacts_ = false; }
  // Shapes are read at the first evaluation, for runs that test how shapes are used.
  void ReadShapesAtOnce() { shapesDueAt_ = 0; }

  // The catalogue (registry.cpp).
  void RegisterCommand(std::string_view name, TypeCode result, CommandCallback callback);
  void RegisterParam(std::string_view name, TypeCode type, bool byReference);
  void RegisterSystemProc(std::string_view name, TypeCode result, int16_t number);
  // Commands whose callbacks read only their arguments (CommandSpec::readsOnlyArguments).
  void MarkReadsOnlyArguments(CommandCallback callback) { argumentOnlyCommands_.push_back(callback); }
  bool ReadsOnlyArguments(CommandCallback callback) const {
    return std::find(argumentOnlyCommands_.begin(), argumentOnlyCommands_.end(), callback) !=
           argumentOnlyCommands_.end();
  }

  // Tokens at the reading position (tokenizer.cpp).
  void NextToken();
  int16_t PeekToken();
  void PushPosition();
  void PopPosition();
  void JumpTo(int line, int column);

  // Evaluators (expressions.cpp): each starts with the expression's first token unread.
  bool IsNumericAhead();
  bool IsTextAhead();
  bool IsPointerAhead();
  double EvalNumeric();
  std::string EvalText();
  bool EvalBoolean();
  uint32_t EvalPointer();

  // The state of the run.
  std::string_view LineText;  // the text of line LineNo, as held for "CODE"
  int LinePos = 0;            // 1-based position of the next character to read
  std::string LoadingRoutine;
  int LineNo = 0;
  int16_t Token = 0;
  std::string_view TokenText;  // held by the tokenizer until the next token is read
  int16_t CallLevel = 0;
  int LineCount = 0;
  std::vector<ArgumentList*> ArgListChain;
  int16_t LoopDepth = 0;
  std::vector<SavedPosition> PositionStack;
  CallFrame* CurrentFrame = nullptr;
  CodeTable code{"CODE"};
  LabelTable labels{"LBL"};
  RoutineTable routines{"PRC"};
  NameTable scriptRoutines{"PVT"};
  VariableTable variables{"VAR"};
  KeywordTable keywords{"CMD"};
  ParamTable params{"PRM"};
  LoopTable loops{"LOOP"};
  bool ErrorFlag = false;

 protected:
  // Called every so many statements, so that a window keeps responding during long runs.
  virtual void Idle();
  // Tells the observer of the fault about to be reported, once; while an expression is being
  // probed, abandons the probe instead (probe.cpp).
  void NoteFaultBeforeReport(std::string_view message);

 private:
  void RunProcedureBody(std::string_view name);
  void LoadScript(std::string_view fileName);

  // RaiseError through the object's own type, for call sites that must not go on (errors.cpp).
  [[noreturn]] void Raise(Error code, std::string_view extra = {});

  // Reports for people on standard error (fault_report.cpp).
  // The call whose arguments are being read, innermost first.
  struct ArgumentsRead {
    const RoutineRecord* routine;
    int16_t level;   // the caller's; the callee's body runs deeper
    int given;       // arguments read completely
    int startLine;   // where the next one starts to be looked for
    int startPos;
    ArgumentsRead* outer;
  };
  void ReportFaultPlace(std::string_view message);
  void ReportRunTimeFaultPlace(RunTimeFault fault);
  RunTimeFaultPlace WatchRunTimeFaults();
  Diagnostic DescribeFault(std::string_view message);
  void AddTokenNotes(Diagnostic& diagnostic);
  std::vector<std::string> SuggestionsFor(std::string_view word, bool startsStatement);
  void AddArgumentNote(Diagnostic& diagnostic);
  void AddCallChain(Diagnostic& diagnostic);
  const Lexeme* TokenBeforeReadingPosition() const;
  int FaultColumn(std::string_view source);
  void NoteArgumentStart(int given) {
    if (argumentsRead_) {
      argumentsRead_->given = given;
      argumentsRead_->startLine = LineNo;
      argumentsRead_->startPos = LinePos;
    }
  }
  void EndArguments() {
    if (argumentsRead_) argumentsRead_ = argumentsRead_->outer;
  }

  // Tokens and their memory (tokenizer.cpp; the scanning itself is scanner.cpp).
  Scanner ScriptScanner() const;
  void FetchLine();
  // Reading mostly goes on where the last token ended, so each token remembers the one after it.
  Lexeme& LexemeHere() {
    const Lexeme* last = lastLexeme_;
    if (last && last->following && LinePos == last->endPos && LineNo == last->endLine) return *last->following;
    return FindLexemeHere();
  }
  Lexeme& FindLexemeHere();
  Lexeme& ScanHere();
  Lexeme& Remember(int line, int pos, ScannedToken scanned);
  void SpellWord(Spelling& word);
  [[noreturn]] void RaiseScanFault(const ScanFault& fault);
  void AdvancePast(Lexeme& lexeme);
  Lexeme* LexemeAt(int line, int pos);
  bool LiteralOf(Lexeme& lexeme, double& value);
  // Keyword, routine, local variable, global variable or unknown, from the tables as they are
  // now; the record found is left in the table's current buffer, as a look-up would.
  int16_t Classify(Lexeme& lexeme);
  // The same without touching the buffers; the look-ups are remembered while the tables are
  // unchanged.
  int16_t ClassOf(Lexeme& token) {
    const Spelling& word = *token.spelling;
    if (word.routineGeneration == routines.Generation() && rememberFacts_) {
      if (word.isRoutine) return kTokRoutine;
      if (word.variableGeneration == variables.Generation() && word.variableLevel == CallLevel)
        return word.variableToken;
    }
    return RefreshClass(token);
  }
  int16_t RefreshClass(Lexeme& lexeme);

  // Loading a script (loader.cpp).
  void ResetScriptTables();
  void IndexLines();
  void CheckLabel(std::string_view line);
  void CheckStructure(std::string_view line, LabelTable& pending);
  void StoreRoutine(std::string_view name, uint8_t kind);
  void RunPendingDeclarations(LabelTable& pending);

  // Statements (statements.cpp; SWITCH in switch_statement.cpp).
  void RunStatements(const TokenSet& terminators);
  bool StatementLoopEnds(int16_t loopDepthAtEntry);
  void RunStatement(int16_t token);
  void RunRoutineStatement();
  void SkipBlock(const SkipSets& sets);
  Lexeme* SkipEndFrom(Lexeme& from, const SkipSets& sets);
  void ScanToSkipEnd(const SkipSets& sets);
  void ExpectToken(int16_t code, std::string_view text);
  bool NextIs(int16_t code);
  void SkipIf(int16_t code);
  void RunIf();
  void RunIfBranches(bool condition);
  void StoreNewLoop(int16_t kind);
  LoopRecord InnermostLoop(int16_t kind, Error error);
  void LearnLoopEnd(LoopRecord& loop);
  void LeaveLoop(const SkipSets& sets, int16_t closer, Error error);
  void RunWhile();
  void TestWhile();
  void RunWend();
  void RunFor();
  double ReadControlVariable(const LoopRecord& loop, VarRef& control);
  void TestFor(const LoopRecord& loop);
  void StepForVariable(const LoopRecord& loop);
  void RunEndFor();
  void RunRepeat();
  void RunUntil();
  void RunContinue();
  void UnwindLoops(int16_t depth);
  bool CaseMatches(bool numeric, double selector, const std::string& text);
  void RunSwitch();
  bool RunBranches(bool numeric, double selector, const std::string& text);
  bool RunBranch();
  ReadingPoint Here() const { return ReadingPoint{LineNo, LinePos, Token, TokenText, lastLexeme_}; }
  void GoTo(const ReadingPoint& point);

  // Expressions (expressions.cpp).
  VarRef CurrentVariable() const;
  void* FindStorage(const VarRef& v);
  int16_t AheadResultType();
  double EvalSum(int16_t& next);
  double EvalTerm(int16_t& next);
  double ApplyTermOperator(int16_t op, double left, double right);
  double EvalPower(int16_t& next);
  double EvalSigned();
  double EvalFactor();
  double EvalNumericPrimary();
  double LiteralValue();

  // Numeric expressions evaluated by their remembered shape (numeric_cache.cpp).
  friend class ShapeReader;
  friend class CompiledPathAccess;  // the compiled path's one way in (compiled_path_access.h)
  // The shape of the numeric expression, or of the condition, that starts at the reading
  // position; none when it cannot be evaluated by its shape.
  const NumericShape* ShapeHere() { return ShapeStartingHere(false); }
  const NumericShape* ConditionHere() { return ShapeStartingHere(true); }
  const NumericShape* ShapeStartingHere(bool condition) {
    Lexeme& start = LexemeHere();
    const NumericShape* known = nullptr;
    if (lexemes_.ShapeRead(start, condition, known)) return known;
    return ShapeDue(start) ? ReadShape(start, condition, LineNo, LinePos) : nullptr;
  }
  // An expression evaluated only once is read the long way and leaves no shape behind: shapes
  // are read from the second evaluation that starts at a token (the first, when asked to).
  bool ShapeDue(Lexeme& start) {
    if (start.evaluationsStarted >= shapesDueAt_) return true;
    ++start.evaluationsStarted;
    return false;
  }
  const NumericShape* ReadShape(Lexeme& start, bool condition, int line, int pos);
  bool EvalShape(double& result, int16_t& next);
  bool EvalConditionShape(bool& result, int16_t& next);
  bool RunShape(const NumericShape& shape, double& result, int16_t& next);
  double ApplyShapeOperator(int kind, double left, double right);
  void MoveAfterShape(const NumericShape& shape, int16_t lastWord);
  void AppendTextPrimary(std::string& out);
  void AppendTextOperand(std::string& out);
  void AppendTextOfVariable(const VarRef& v, std::string& out);
  std::string EvalText(int16_t& next);
  void EvalTextInto(std::string& s, int16_t& next);
  bool EvalOrChain(int16_t& next);
  bool EvalOrLevel(int16_t& next);
  bool EvalXorLevel(int16_t& next);
  bool EvalAndLevel(int16_t& next);
  bool EvalNotLevel(int16_t& next);
  bool EvalAtom(int16_t& next);
  int16_t ReadRelation(bool pointers);
  bool EvalRelationOrPrimary(int16_t& next);
  bool EvalBooleanPrimary();

  // Probing an expression for a debugger (probe.cpp).
  std::string RefusedCallIn(int probeLine);
  ProbeOutcome ProbeLine(int probeLine, bool condition);

  // Variables and assignment (variables.cpp).
  void Declare(int16_t scope);
  void* NewScopedStorage(int16_t scope, int type);
  void StoreVariable(int16_t scope, std::string_view name, int16_t type, void* storage);
  void EvaluateInto(int16_t type, void* storage);
  std::string OneCharacter(std::string text);
  void RunAssignment();
  int16_t AssignValue(const VarRef& target);

  // Routine headers, calls and activations (routine_calls.cpp).
  void EnsureHeader(RoutineRecord& routine);
  int16_t ReadParamType();
  void ParseHeader(RoutineRecord& routine);
  int16_t ParseParameters(std::string_view routineName);
  void CallRoutine(RoutineRecord& routine);  // a copy of the record, which the call may complete
  void* ReadByReferenceArgument(int16_t paramType);
  void* ReadArgument(const ParamRecord& param, StorageList& values);
  void CallBuiltin(const RoutineRecord& routine, ArgumentList& list);
  void CallScriptRoutine(const RoutineRecord& routine);
  void FinishCall();
  void EndRoutine();
  void RunReturn();
  void SetResult();
  void StartRoutineBody(RoutineRecord& routine);
  void PushFrame(std::string_view routineName, int16_t resultType);
  void ReleaseFrame();

  // Input and output, the system procedures (textio.cpp).
  bool IsFileAhead();
  bool IsItemAhead();
  TextFile& FileOfVariable();
  void RunWrite(bool lineEnd);
  void RunWriteln();
  void RunRead(bool lineEnd);
  void ReadInto(TextFile& source, const VarRef& target);
  void SysAssign();
  void SysOpen(int number);
  void SysClose();
  void SysEof();
  void SysIncDec(bool decrement);

  VarRef controlVariable_{0, 0, nullptr, {}, ~uint64_t{0}};  // the last FOR control variable found
  bool loadingBody_ = false;    // the loader is inside a routine body
  bool returning_ = false;      // the running routine has ended; statement loops unwind
  int16_t continuedLoop_ = 0;   // level of the loop a CONTINUE went on with; statement loops
                                // opened inside its body unwind
  uint32_t statementCount_ = 0;
  StorageList globalStorage_;
  CallStack calls_;
  std::deque<std::string> lineStore_;  // the texts the "CODE" records point to
  std::vector<const std::string*> lineIndex_;  // the same texts by line number
  LexemeCache lexemes_;
  TextPool textPool_;
  Lexeme* lastLexeme_ = nullptr;  // what the last NextToken read

  std::string scriptName_;                    // as the user named it, for reports
  const std::string* loadingLine_ = nullptr;  // the line the loader is looking at
  int faultTokenPos_ = 0;       // where a faulty token starts, when the text itself is at fault
  bool faultHasNoPlace_ = false;  // the report is about the script as a whole
  bool runTimeFault_ = false;     // the report is of a fault of the run-time support
  ArgumentsRead* argumentsRead_ = nullptr;
  StatementObserver* observer_ = nullptr;
  std::unique_ptr<StatementObserver> tracer_;  // the observer of --trace
  bool faultObserved_ = false;
  bool probing_ = false;  // a debugger's expression is being evaluated  // the observer has been told of the fault being reported
  const Lexeme* statementStart_ = nullptr;  // the first token of the statement being run
  std::unique_ptr<Accelerator> accelerator_;
  bool rememberFacts_ = true;  // false in the reference mode
  uint8_t shapesDueAt_ = 1;    // evaluations started at a token before its shape is read
  std::vector<CommandCallback> argumentOnlyCommands_;
};

// The standard decimal conversion of a number literal; false for a text it does not take.
bool ParseNumberLiteral(std::string_view text, double& value);
// a POWER b: 1 or 0 for a = 0; exp(b * ln |a|), negated for a < 0.
double PowerOf(double a, double b);

// The message of an error code, with the extra text where the message takes it.
std::string ErrorMessage(Error code, std::string_view extra);

// Upper-cases the letters a to z only.
std::string UpperName(std::string_view name);

}  // namespace vortan
