// When a debugged run stops: at a breakpoint's line (when its condition holds), after a step
// in, over or out, on a pause asked for from another thread, and at the first statement when
// asked to. Depth is the call level of the statement (0 in MAIN).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vortan {

struct Breakpoint {
  int line = 0;
  std::string condition;  // empty: always
};

enum class StepKind { kIn, kOver, kOut };

enum class StopReason { kNone, kEntry, kBreakpoint, kStep, kPause, kFault };

class StopRules {
 public:
  // Replaces every breakpoint.
  void SetBreakpoints(const std::vector<Breakpoint>& breakpoints);
  const Breakpoint* BreakpointAt(int line) const;

  void StopAtEntry() { stepping_ = true, entry_ = true; }
  // From any thread; the next statement stops.
  void RequestPause() { pause_.store(true, std::memory_order_relaxed); }
  // The run goes on from a stop at line and depth: up to the next breakpoint, or a step.
  void Continue() { stepping_ = false; }
  void Step(StepKind kind, int line, int depth);

  // Whether the statement starting at line and depth stops the run, and why. A breakpoint
  // is hit when the run arrives at its line (not by the next statement of the same line),
  // and only if conditionHolds says so for its condition.
  StopReason Check(int line, int depth, const std::function<bool(const std::string&)>& conditionHolds);

 private:
  bool StepEnds(int line, int depth) const;

  std::map<int, Breakpoint> breakpoints_;
  std::atomic<bool> pause_{false};
  bool entry_ = false;
  bool stepping_ = false;
  StepKind step_ = StepKind::kIn;
  int stepLine_ = 0;
  int stepDepth_ = 0;
  int lastLine_ = -1;   // of the statement before
  int lastDepth_ = -1;
};

}  // namespace vortan
