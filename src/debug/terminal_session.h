// "vortan --debug FILE [options]": a debugger at the terminal with commands in the manner of
// gdb. Breakpoints are set before "run" and at any stop; everything the debugger says goes to
// standard error, so the script's standard output stays as it would be.
#pragma once

#include <string>
#include <vector>

#include "debug/debugger.h"
#include "debug/line_input.h"

namespace vortan {

class TerminalSession : public DebugFrontEnd {
 public:
  TerminalSession(LineInput& input, StopRules& rules) : input_(input), rules_(rules) {}

  // Commands before the run; false when the user quit (or the input ended) instead of "run".
  bool Prepare();
  void ServeStop(const StopEvent& stop, ScriptInterpreter& interp) override;
  void ServeWhileRunning(ScriptInterpreter&) override {}

 private:
  // The next command, the one before for an empty line; none at the end of the input.
  std::optional<std::string> NextCommand();
  // True when the run is to go on.
  bool Serve(const std::string& verb, const std::string& rest, ScriptInterpreter& interp, int line, int depth);
  bool ServeAnywhere(const std::string& verb, const std::string& rest);
  void AddBreakpoint(const std::string& rest);
  void ShowBreakpoints() const;
  void ShowStop(const StopEvent& stop, ScriptInterpreter& interp) const;
  void ShowBacktrace(ScriptInterpreter& interp) const;
  void ShowInfo(const std::string& what, ScriptInterpreter& interp) const;
  void Print(const std::string& expression, ScriptInterpreter& interp) const;

  LineInput& input_;
  StopRules& rules_;
  std::vector<Breakpoint> breakpoints_;
  std::string lastCommand_;
};

// Runs the debugger on the terminal for the command line parameters (without --debug).
int DebugInTerminal(const std::vector<std::string>& parameters, const ObservedRun& run);

}  // namespace vortan
