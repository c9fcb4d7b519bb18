// The debugger as the interpreter sees it: told of every statement (and of the fault that ends
// a run), it asks the stop rules whether to stop; at a stop its front end (the debug adapter
// or the terminal) serves the user in place until the run is to go on.
#pragma once

#include <atomic>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "base/exit.h"

#include "debug/stop_rules.h"
#include "interp/interpreter.h"

namespace vortan {

// A run ended from the debugger (terminate, disconnect, quit) ends as a stop signal would.
inline constexpr int kEndedByDebuggerExitCode = ExitCodeOfSignal(SIGTERM);

// Runs the program for the parameters of its command line with the observer following the
// script's run, and gives the exit code; the exit hooks have run when it returns.
using ObservedRun = std::function<int(const std::vector<std::string>& parameters, StatementObserver& observer)>;

struct StopEvent {
  StopReason reason = StopReason::kNone;
  int line = 0;
  std::string description;  // a fault's message, or why a condition could not be evaluated
};

class DebugFrontEnd {
 public:
  virtual ~DebugFrontEnd() = default;
  // The run stands still at a statement (or a fault): serves the user until they let it go
  // on, having told the stop rules how.
  virtual void ServeStop(const StopEvent& stop, ScriptInterpreter& interp) = 0;
  // Something came from the user while the run goes on (mail was raised).
  virtual void ServeWhileRunning(ScriptInterpreter& interp) = 0;
};

class Debugger : public StatementObserver {
 public:
  // mail is raised from any thread when the front end has something to serve while running.
  Debugger(DebugFrontEnd& frontEnd, StopRules& rules, const std::atomic<bool>& mail)
      : frontEnd_(frontEnd), rules_(rules), mail_(mail) {}

  void AtStatement(ScriptInterpreter& interp) override;
  void AtFault(ScriptInterpreter& interp, std::string_view message) override;

 private:
  DebugFrontEnd& frontEnd_;
  StopRules& rules_;
  const std::atomic<bool>& mail_;
};

}  // namespace vortan
