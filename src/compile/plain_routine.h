// Plain routines: a routine whose parameters are numbers passed by value and whose body is
// plain statements (plain_region.h), function results and calls of plain functions, runs
// compiled as a whole, and so do the plain functions it calls, recursion included. The walker
// calls the first one as usual (arguments, frame, parameters in "VAR"); its body then runs
// compiled up to its closing keyword, which the walker reads. A compiled call keeps no table
// up to date: nothing but compiled code runs until the outermost body ends, and the tables
// are as the walker would leave them then. What a run-time error report shows (the calls
// under way, the argument being read) is made real just before the report.
#pragma once

#include <deque>
#include <unordered_map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compile/plain_region.h"
#include "interp/compiled_path_access.h"

namespace vortan {

class PlainRoutines;

class PlainRoutine final : public PlainScope {
 public:
  PlainRoutine(PlainRoutines& all, const RoutineRecord& record, std::vector<ParamRecord> params);

  Slot* SlotOf(Lexeme& word) override;
  Slot* TextSlotOf(Lexeme& word) override;
  int16_t ResultNamedBy(Lexeme& word) override;
  RegionState& State() override;
  PlainRoutines* Routines() override { return &all_; }

  // Reads the body, which starts at the reading position (line, pos); false when not plain.
  bool Read(ScriptInterpreter& interp, int line, int pos);

  RoutineRecord record;            // its header parsed
  std::string frameName;           // the name as its activation keeps it
  std::vector<ParamRecord> params;
  std::vector<Slot> arguments;     // the running activation's parameters; never resized
  PlainBlock body;
  const Lexeme* end = nullptr;     // its closing keyword
  Lexeme* beforeEnd = nullptr;
  int endLine = 0, endPos = 0;     // the reading position before the closing keyword
  ErrorSite afterReturn;           // what a fault after a call reports: its closing keyword

 private:
  Slot* VariableSlot(Lexeme& word, bool text);

  PlainRoutines& all_;
  ScriptInterpreter* interp_ = nullptr;
};

// Every compiled routine of the script, the globals they share and the calls under way.
class PlainRoutines : public CallTrace {
 public:
  PlainRoutines(ScriptInterpreter& interp, int firstRun) : interp_(interp), firstRun_(firstRun) {}

  // Runs the body of the routine the walker has just entered; false to leave it to the walker.
  bool RunBody(const RoutineRecord& routine);
  // The compiled form of a routine called from a compiled body, read now if need be; none when
  // it is not plain.
  PlainRoutine* Callee(const RoutineRecord& routine);
  // The slot of the global variable a word names, when it is a number (or, with `text`, a
  // STRING).
  Slot* GlobalSlot(Lexeme& word, bool text);

  // The calls under way while a body runs.
  struct Activation {
    PlainRoutine* routine;
    int callLine;
    bool entered;  // false: its parameters did not all fit in "VAR", so its level was never reached
  };
  RegionState state;
  size_t parameterRecords = 0;  // the records their parameters would hold in "VAR"
  std::vector<Activation> activations;
  void ShowToReport(ScriptInterpreter& interp) override;

 private:
  struct Entry {
    std::unique_ptr<PlainRoutine> routine;  // none while it is not plain
    std::unique_ptr<PlainRoutine> pending;  // read with the routines it calls, until they all are
    bool pendingPlain = false;              // whether the pending one was read to its end as plain
    bool reading = false;                   // its body is being read (a call of itself)
    uint32_t meetings = 0;
    uint32_t nextTry = 1;
  };
  PlainRoutine* Build(Entry& entry, const RoutineRecord& routine);
  bool EnterOutermost(PlainRoutine& routine);

  ScriptInterpreter& interp_;
  int firstRun_;
  // By where the routine's body starts (a routine has one body, and looking a number up is
  // cheaper than a name on every call the walker makes); entries never move.
  std::unordered_map<int, Entry> entries_;
  std::vector<Entry*> session_;           // read since the outermost build began
  int buildDepth_ = 0;
  std::vector<std::unique_ptr<PlainRoutine>> given_up_;  // may still be pointed to
  RegionSlots globals_;
};

}  // namespace vortan
