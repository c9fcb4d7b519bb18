#include "debug/stop_rules.h"

namespace vortan {

void StopRules::SetBreakpoints(const std::vector<Breakpoint>& breakpoints) {
  breakpoints_.clear();
  for (const Breakpoint& b : breakpoints) breakpoints_[b.line] = b;
}

const Breakpoint* StopRules::BreakpointAt(int line) const {
  const auto found = breakpoints_.find(line);
  return found == breakpoints_.end() ? nullptr : &found->second;
}

void StopRules::Step(StepKind kind, int line, int depth) {
  stepping_ = true;
  entry_ = false;
  step_ = kind;
  stepLine_ = line;
  stepDepth_ = depth;
}

// A step in ends at the next statement on another line or at another depth; a step over at
// the next one on another line that is not deeper; a step out at the first one shallower.
bool StopRules::StepEnds(int line, int depth) const {
  switch (step_) {
    case StepKind::kIn: return line != stepLine_ || depth != stepDepth_;
    case StepKind::kOver: return depth < stepDepth_ || (depth == stepDepth_ && line != stepLine_);
    case StepKind::kOut: return depth < stepDepth_;
  }
  return false;
}

StopReason StopRules::Check(int line, int depth, const std::function<bool(const std::string&)>& conditionHolds) {
  const bool arrived = line != lastLine_ || depth != lastDepth_;
  lastLine_ = line;
  lastDepth_ = depth;
  if (pause_.load(std::memory_order_relaxed) && pause_.exchange(false)) return StopReason::kPause;
  if (entry_) {
    entry_ = stepping_ = false;
    return StopReason::kEntry;
  }
  const Breakpoint* breakpoint = arrived ? BreakpointAt(line) : nullptr;
  if (breakpoint && (breakpoint->condition.empty() || conditionHolds(breakpoint->condition))) {
    stepping_ = false;
    return StopReason::kBreakpoint;
  }
  if (stepping_ && StepEnds(line, depth)) {
    stepping_ = false;
    return StopReason::kStep;
  }
  return StopReason::kNone;
}

}  // namespace vortan
