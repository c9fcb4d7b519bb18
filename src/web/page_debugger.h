// The playground's debugger: the native debugger's stop rules and its view of a stopped run,
// with the page as the front end. At a stop the page is told where the run stands, and the
// worker waits (without using the processor) for the page's command; while the run goes on,
// the page's Pause and changed breakpoints are looked at every so many statements.
#pragma once

#include <atomic>
#include <cstdint>

#include "debug/debugger.h"
#include "debug/stop_rules.h"

namespace vortan {

// The page's commands at a stop; the worker hands them over as these numbers.
enum class PageCommand : int { kContinue = 1, kStepIn = 2, kStepOver = 3, kStepOut = 4 };

class PageFrontEnd : public DebugFrontEnd {
 public:
  explicit PageFrontEnd(StopRules& rules) : rules_(rules) {}
  void ServeStop(const StopEvent& stop, ScriptInterpreter& interp) override;
  void ServeWhileRunning(ScriptInterpreter&) override {}

 private:
  StopRules& rules_;
};

// Follows the run for the debugger, and asks the page at the first statement and every
// kPollEvery statements after it whether Pause was pressed or the breakpoints changed.
class PageDebugger : public StatementObserver {
 public:
  PageDebugger();
  void AtStatement(ScriptInterpreter& interp) override;
  void AtFault(ScriptInterpreter& interp, std::string_view message) override;

 private:
  static constexpr uint32_t kPollEvery = 256;
  void Poll();

  StopRules rules_;
  PageFrontEnd frontEnd_{rules_};
  const std::atomic<bool> noMail_{false};
  Debugger debugger_{frontEnd_, rules_, noMail_};
  uint32_t statements_ = 0;
};

// Reads the page's breakpoints into the rules.
void TakePageBreakpoints(StopRules& rules);

}  // namespace vortan
