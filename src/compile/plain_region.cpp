#include "compile/plain_region.h"

#include <algorithm>
#include <vector>

#include "base/exit.h"
#include "interp/compiled_path_access.h"

namespace vortan {

// A run-time error reports the statement and line the walker would stand at; the region
// itself only remembers which step is under way.
RegionRun::RegionRun(ScriptInterpreter& interpreter, RegionSlots& slots)
    : interp(interpreter),
      slots_(slots),
      statementCount_(CompiledPathAccess::StatementCount(interpreter)),
      place_([this](RunTimeFault fault) {
        ShowToReport();
        if (site_) {
          CompiledPathAccess::MoveTo(interp, site_->line, interp.LinePos);
          CompiledPathAccess::MarkStatementStart(interp, *site_->statement);
        }
        CompiledPathAccess::ReportRunTimeFaultPlace(interp, fault);
      }) {}

RegionRun::~RegionRun() { slots_.StoreAssigned(); }

// The activations of compiled calls become frames, and the argument lists being read become
// the walker's records of them, as if the walker had made the calls.
void RegionRun::ShowToReport() {
  if (calls) calls->ShowToReport(interp);
  for (const CompiledPathAccess::ArgumentsRead& reading : readings) {
    shownReadings_.push_back(reading);
    CompiledPathAccess::ShowArgumentsRead(interp, shownReadings_.back());
  }
}

void RegionRun::FunctionFailed(int line, int pos, Lexeme* last) {
  ShowToReport();
  CompiledPathAccess::MoveTo(interp, line, pos);
  CompiledPathAccess::SetLastLexeme(interp, last);
  CompiledPathAccess::Raise(interp, Error::kFunctionFailed, "");
}

void RegionRun::Idle() {
  PollStopSignals();
  CompiledPathAccess::Idle(interp);
}

bool RegionWords::StillHold(ScriptInterpreter& interp) const {
  for (const GuardedWord& w : words) {
    const int16_t word = CompiledPathAccess::ClassOf(interp, *w.word);
    if ((word != kTokLocalVar && word != kTokGlobalVar) || w.word->spelling->variable.varType != w.varType) return false;
  }
  for (const Command& c : commands)
    if (CompiledPathAccess::ClassOf(interp, *c.word) != kTokRoutine || c.word->spelling->routine.entryPoint != c.callback)
      return false;
  return true;
}

Slot& RegionSlots::Find(const Lexeme& word, int16_t type) {
  for (Slot& slot : slots_)
    if (slot.word->spelling->key == word.spelling->key) return slot;
  slots_.push_back(Slot{0, false, type, &word, nullptr});
  return slots_.back();
}

// Two names for one STRING do no harm: a STRING is read and written in its storage.
bool RegionSlots::Load() {
  for (Slot& slot : slots_) {
    slot.storage = slot.word->spelling->variable.valuePtr;
    if (!slot.IsText()) slot.value = ReadNumber(slot.type, slot.storage);
    slot.assigned = false;
  }
  spareInUse_ = false;
  return !NumbersShareStorage();
}

// A few slots are compared pair by pair; many are sorted, so that entering a large body costs
// its length and not its square.
bool RegionSlots::NumbersShareStorage() const {
  constexpr size_t kFewSlots = 16;
  if (slots_.size() <= kFewSlots) {
    for (size_t i = 0; i < slots_.size(); ++i)
      for (size_t j = i + 1; j < slots_.size(); ++j)
        if (slots_[i].storage == slots_[j].storage && !slots_[i].IsText()) return true;
    return false;
  }
  std::vector<const void*> numbers;
  numbers.reserve(slots_.size());
  for (const Slot& slot : slots_)
    if (!slot.IsText()) numbers.push_back(slot.storage);
  std::sort(numbers.begin(), numbers.end());
  return std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end();
}

bool RegionSlots::LoadGlobals(VariableTable& variables) {
  for (Slot& slot : slots_) {
    if (!variables.FindVariable(-1, slot.word->spelling->key.View()) || variables.current.varType != slot.type) return false;
    slot.storage = variables.current.valuePtr;
    if (!slot.IsText()) slot.value = ReadNumber(slot.type, slot.storage);
    slot.assigned = false;
  }
  spareInUse_ = false;
  return true;
}

Slot& RegionSlots::WithStorage(void* storage, int16_t type) {
  for (Slot& slot : slots_)
    if (slot.storage == storage && slot.type == type) return slot;
  spare_ = Slot{ReadNumber(type, storage), false, type, nullptr, storage};
  spareInUse_ = true;
  return spare_;
}

void RegionSlots::StoreAssigned() {
  for (Slot& slot : slots_)
    if (slot.assigned) StoreNumber(slot.type, slot.storage, slot.value);
  if (spareInUse_ && spare_.assigned) StoreNumber(spare_.type, spare_.storage, spare_.value);
}

const ExpressionTree* PlainScope::TreeOf(ScriptInterpreter& interp, const NumericShape& shape) {
  auto tree = BuildExpressionTree(interp, shape, this);
  return tree ? Keep(std::move(tree)) : nullptr;
}

const ExpressionTree* PlainScope::Keep(std::unique_ptr<ExpressionTree> tree) {
  trees_.push_back(std::move(tree));
  return trees_.back().get();
}

Slot* PlainBody::SlotOf(Lexeme& word) { return VariableSlot(word, false); }
Slot* PlainBody::TextSlotOf(Lexeme& word) { return VariableSlot(word, true); }

// Classified as the walker classifies it where the loop runs; checked again on each entry.
Slot* PlainBody::VariableSlot(Lexeme& word, bool text) {
  const int16_t token = CompiledPathAccess::ClassOf(interp_, word);
  const int16_t type = word.spelling->variable.varType;
  if ((token != kTokLocalVar && token != kTokGlobalVar) || !HasSlotOfKind(type, text)) return nullptr;
  words.words.push_back(GuardedWord{&word, type});
  return &slots.Find(word, type);
}

}  // namespace vortan
