// Plain regions: the statements of a loop body that can run without reading a single token.
// A statement is plain when it is a numeric assignment, an IF on one comparison, a FOR or
// WHILE loop, or a SWITCH over CASE values that are plain numbers, every expression in it has
// a remembered shape, and every block in it ends where the walker's own skips would end it.
// Plain statements call no routine and declare nothing, so the tables cannot change while a
// region runs: its words are checked once, when it is entered, and each variable's storage
// stays where it was for the whole run of the region.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "compile/expression_tree.h"
#include "interp/compiled_path_access.h"
#include "interp/interpreter.h"

namespace vortan {

// Where the walker would stand if a run-time error happened at one step: the statement it
// reports and the line of its reading position.
struct ErrorSite {
  const Lexeme* statement = nullptr;
  int line = 0;
};

// A variable of a region. While the region runs a number's value is kept here as a double,
// exactly as the variable's type holds it (a REAL value, or a whole number cut to the type's
// width); it is loaded from the variable's storage when the region is entered and stored
// back, if the region assigned it, when the region is left, however it is left. A STRING is
// read and written in its storage, which the slot points to while the region runs.
struct Slot {
  double value = 0;
  bool assigned = false;
  int16_t type = 0;
  const Lexeme* word = nullptr;  // the word that names it; every word of the same name does
  void* storage = nullptr;

  // The assignment conversion, as a store into the variable's storage makes it. A caller that
  // knows the type at compile time gives it, so that only that type's steps are done.
  void Assign(double v) { Assign(type, v); }
  void Assign(int16_t knownType, double v) {
    value = StoredNumber(knownType, v);
    assigned = true;
  }
  bool IsText() const { return type == kString; }
};

// Whether a variable of this type has a slot of the kind asked for: a number's, or (text) a
// STRING's.
inline bool HasSlotOfKind(int16_t type, bool text) { return text ? type == kString : IsNumericType(type); }

class RegionSlots {
 public:
  // The slot of the variable a word names: one per name, as a name names one variable while
  // the tables stay as they are.
  Slot& Find(const Lexeme& word, int16_t type);
  // Loads every slot from the storage its word's record points to now; false when two names
  // share one storage (a parameter passed by reference and the variable passed).
  bool Load();
  // Loads every slot from the global variable of its name; false when one is gone or has
  // another type now.
  bool LoadGlobals(VariableTable& variables);
  // The slot that holds a variable's storage, or the spare slot, loaded from it, when no word
  // of the region names it (a FOR's control variable that the body never mentions).
  Slot& WithStorage(void* storage, int16_t type);
  void StoreAssigned();
  size_t Count() const { return slots_.size(); }

 private:
  bool NumbersShareStorage() const;
  std::deque<Slot> slots_;  // deque: the statements keep pointers to their slots
  Slot spare_;
  bool spareInUse_ = false;
};

// What a run-time error in compiled calls must make visible to the report first: the
// activations and the argument lists being read, as the walker would have them.
class CallTrace {
 public:
  virtual void ShowToReport(ScriptInterpreter& interp) = 0;

 protected:
  ~CallTrace() = default;
};

// What a region needs while it runs: the interpreter, the step that may fail next, and the
// statement count that paces the polling for stop signals and the window.
class RegionRun {
 public:
  // The slots are loaded already; whatever the region assigned is stored back when the run
  // ends, also when a run-time error or a stop signal ends it.
  RegionRun(ScriptInterpreter& interp, RegionSlots& slots);
  ~RegionRun();
  RegionRun(const RegionRun&) = delete;
  RegionRun& operator=(const RegionRun&) = delete;

  void At(const ErrorSite& site) { site_ = &site; }
  const ErrorSite* Site() const { return site_; }
  // One statement started, as the walker counts them.
  void Tick() {
    if (++statementCount_ % kStatementsPerIdle == 0) Idle();
  }
  // A built-in function failed: the error the walker raises with the reading position after
  // its last argument (line, pos), where the token `last` ends.
  [[noreturn]] void FunctionFailed(int line, int pos, Lexeme* last);

  ScriptInterpreter& interp;
  CallTrace* calls = nullptr;  // the compiled calls under way, when there are any
  // The argument lists being read, innermost last, in the walker's records (ArgumentsBeingRead).
  std::vector<CompiledPathAccess::ArgumentsRead> readings;

 private:
  void Idle();
  void ShowToReport();
  std::deque<CompiledPathAccess::ArgumentsRead> shownReadings_;
  const ErrorSite* site_ = nullptr;
  RegionSlots& slots_;
  uint32_t& statementCount_;
  RunTimeFaultPlace place_;
};

class PlainStatement {
 public:
  virtual ~PlainStatement() = default;
  virtual void Run(RegionRun& run) const = 0;
};

using PlainBlock = std::vector<std::unique_ptr<PlainStatement>>;

// The reading of one call's arguments, kept in the run's records while it lasts, as the walker
// keeps one for every call with arguments so that a report can name the argument under way.
class ArgumentsBeingRead {
 public:
  ArgumentsBeingRead(RegionRun& run, const RoutineRecord& routine, int16_t level) : run_(run) {
    run_.readings.push_back({&routine, level, 0, 0, 0, nullptr});
  }
  ~ArgumentsBeingRead() { run_.readings.pop_back(); }
  ArgumentsBeingRead(const ArgumentsBeingRead&) = delete;
  ArgumentsBeingRead& operator=(const ArgumentsBeingRead&) = delete;

  // Arguments `given` read; the next one (or the end of the list) is looked for at (line, pos).
  void Reach(int given, int line, int pos) {
    CompiledPathAccess::ArgumentsRead& reading = run_.readings.back();
    reading.given = given;
    reading.startLine = line;
    reading.startPos = pos;
  }

 private:
  RegionRun& run_;
};

inline void RunBlock(const PlainBlock& block, RegionRun& run) {
  for (const auto& statement : block) statement->Run(run);
}

// Where the compiled calls of a region find the run under way.
struct RegionState {
  RegionRun* run = nullptr;
  int depth = 0;  // compiled calls of script routines under way
};

class PlainRoutines;

// Where plain statements find their variables, and what more a routine's body may hold.
class PlainScope : public VariableSlots {
 public:
  // The slot of the numeric variable a word names, or none when it names no such variable.
  virtual Slot* SlotOf(Lexeme& word) = 0;
  const double* SlotFor(Lexeme& word) override {
    Slot* slot = SlotOf(word);
    return slot ? &slot->value : nullptr;
  }
  // The slot of the STRING variable a word names, or none.
  virtual Slot* TextSlotOf(Lexeme& word) = 0;
  // In a function's body: the numeric result type when a statement that starts with this word
  // assigns the function's result; kNone otherwise, and by default.
  virtual int16_t ResultNamedBy(Lexeme&) { return kNone; }
  virtual RegionState& State() = 0;
  // A word that names a built-in function the scope calls; a scope whose words may come to
  // name other things keeps it to check them.
  virtual void NoteCommand(Lexeme&, CommandCallback) {}
  // The compiled routines whose plain functions calls in this scope may call; none by default.
  virtual PlainRoutines* Routines() { return nullptr; }
  // Expressions read the long way, with the calls they make (call_expression.cpp), starting
  // after `before` and ending before `after`; none when they are not made of what a plain
  // region can do: a numeric value, a text value.
  const ExpressionTree* ValueWithCalls(ScriptInterpreter& interp, const Lexeme& before, Lexeme*& after);
  const ExpressionTree* TextValue(ScriptInterpreter& interp, const Lexeme& before, Lexeme*& after);
  // The condition of one comparison that starts at the reading position (line, pos), ending
  // before `after`: by its remembered shape (left in `shape`), or else read the long way with
  // the calls it makes (no shape then).
  const ExpressionTree* ConditionAt(ScriptInterpreter& interp, int line, int pos, Lexeme*& after,
                                    const NumericShape*& shape);
  // The tree of a shape whose words all name variables of this scope, kept here; none when
  // one of them does not.
  const ExpressionTree* TreeOf(ScriptInterpreter& interp, const NumericShape& shape);
  const ExpressionTree* Keep(std::unique_ptr<ExpressionTree> tree);

 protected:
  ~PlainScope() = default;

 private:
  std::vector<std::unique_ptr<ExpressionTree>> trees_;  // the statements point to them
};

// A variable word the region reads or writes, with the type it was built for.
struct RegionWords {
  std::vector<GuardedWord> words;
  struct Command {
    Lexeme* word;
    CommandCallback callback;
  };
  std::vector<Command> commands;  // the built-in functions it calls
  // Whether every word still names a variable of its type, or the same built-in function,
  // classifying each as the walker does.
  bool StillHold(ScriptInterpreter& interp) const;
};

// The body of a loop, from its first statement up to its closing keyword: its words are
// classified as the walker classifies them where the loop runs.
class PlainBody final : public PlainScope {
 public:
  explicit PlainBody(ScriptInterpreter& interp) : interp_(interp) {}
  Slot* SlotOf(Lexeme& word) override;
  Slot* TextSlotOf(Lexeme& word) override;
  RegionState& State() override { return state; }
  void NoteCommand(Lexeme& word, CommandCallback callback) override { words.commands.push_back({&word, callback}); }

  PlainBlock block;
  RegionWords words;
  RegionSlots slots;
  RegionState state;

 private:
  Slot* VariableSlot(Lexeme& word, bool text);
  ScriptInterpreter& interp_;
};

// Reads the statements from `first` up to the first token in `ends`, which is left in `end`;
// false when some statement among them is not plain.
bool ReadPlainBlock(ScriptInterpreter& interp, PlainScope& scope, Lexeme& first, const TokenSet& ends,
                    PlainBlock& block, Lexeme*& end);

}  // namespace vortan
