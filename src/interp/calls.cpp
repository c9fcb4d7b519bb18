/*
 * Keeps call storage for reuse by depth: frames are recycled rather than freed, and argument lists
 * and scratch grow to the deepest depth seen. Each routine's parameter records are cached per PRM
 * generation in a map, with a small ring of recent lookups in front of it.
 */
#include "interp/calls.h"

namespace vortan {

namespace {

ParamRecord ParamOf(const RoutineRecord& routine, int number, ParamTable& params) {
  if (!params.FindParam(routine.routineName.View(), static_cast<uint8_t>(number))) {
    // A parameter that is not found comes back with type kNone rather than failing.
    ParamRecord none{};
    none.paramType = kNone;
    return none;
  }
  return params.current;
}

}  // namespace

CallFrame& CallStack::AcquireFrame() {
  // A new frame is allocated only the first time this depth is reached; after that the stored
  // frame is reset and reused.
  if (frameDepth_ == frames_.size()) frames_.push_back(std::make_unique<CallFrame>());
  CallFrame& frame = *frames_[frameDepth_++];
  frame.previous = nullptr;
  frame.resultType = 0;
  frame.loopDepthAtCall = 0;
  frame.callLine = 0;
  frame.arguments.clear();
  return frame;
}

ArgumentList& CallStack::ArgumentsAt(size_t depth) {
  while (argLists_.size() <= depth) argLists_.push_back(std::make_unique<ArgumentList>());
  return *argLists_[depth];
}

ArgumentScratch& CallStack::ScratchAt(size_t depth) {
  while (argScratch_.size() <= depth) argScratch_.push_back(std::make_unique<ArgumentScratch>());
  return *argScratch_[depth];
}

const std::vector<ParamRecord>& CallStack::ParamsOf(const RoutineRecord& routine, ParamTable& params) {
  // A negative paramCount counts as zero parameters.
  const size_t count = routine.paramCount > 0 ? static_cast<size_t>(routine.paramCount) : 0;
  const std::string_view name = routine.routineName.View();
  for (const RecentParams& recent : recentParams_) {
    if (recent.known.list && recent.name.View() == name && recent.known.generation == params.Generation() &&
        recent.known.list->size() == count)
      return *recent.known.list;
  }
  KnownParams& known = paramsByRoutine_[std::string(name)];
  // A stale entry gets a new list appended to the deque, whose growth leaves earlier lists at
  // their addresses.
  if (!known.list || known.generation != params.Generation() || known.list->size() != count) {
    std::vector<ParamRecord>& list = paramLists_.emplace_back();
    for (size_t i = 1; i <= count; ++i) list.push_back(ParamOf(routine, static_cast<int>(i), params));
    known = KnownParams{&list, params.Generation()};
  }
  recentParams_[nextRecent_] = RecentParams{routine.routineName, known};
  // The eight recent slots are overwritten in turn, oldest first.
  nextRecent_ = (nextRecent_ + 1) % recentParams_.size();
  return *known.list;
}

}  // namespace vortan
