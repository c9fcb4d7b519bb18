/*
 * Runs the terminal debugger. DebugInTerminal lets the user set breakpoints in Prepare, then
 * starts the observed run with a Debugger whose mail never rises. Each stop comes to ServeStop,
 * which shows where the run stands and reads commands until one resumes it. A command is split
 * into a verb and the rest, short forms are expanded, and an empty line repeats the last command.
 * Breakpoints are kept here in entry order and numbered from 1; each addition hands the whole list
 * to the stop rules.
 */
#include "debug/terminal_session.h"

#include <cstdio>
#include <cstdlib>

#include "base/printable.h"
#include "base/textfile.h"
#include "debug/dap_views.h"

namespace vortan {

namespace {

constexpr const char* kPrompt = "(vdb) ";
constexpr const char* kHelp =
    "Commands: break LINE [if CONDITION] (b), run (r), next (n), step (s), finish, continue (c),\n"
    "print EXPRESSION (p), backtrace (bt), info locals | globals | breakpoints, quit (q).\n";

void Say(const std::string& text) {
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

// The verb and the rest of a command line, blanks trimmed; short forms become long ones.
std::pair<std::string, std::string> Split(const std::string& line) {
  const size_t start = line.find_first_not_of(" \t");
  // A blank line gives an empty verb, which every caller passes over.
  if (start == std::string::npos) return {};
  const size_t end = line.find_first_of(" \t", start);
  std::string verb = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const size_t restStart = end == std::string::npos ? end : line.find_first_not_of(" \t", end);
  std::string rest = restStart == std::string::npos ? "" : line.substr(restStart);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
  static const std::pair<const char*, const char*> kShort[] = {
      {"b", "break"}, {"r", "run"}, {"n", "next"}, {"s", "step"}, {"c", "continue"},
      {"p", "print"}, {"bt", "backtrace"}, {"q", "quit"}, {"i", "info"}, {"where", "backtrace"}};
  // Only whole verbs are matched, so "bre" stays "bre" and is reported as unknown.
  for (const auto& [brief, full] : kShort) {
    if (verb == brief) verb = full;
  }
  return {verb, rest};
}

}  // namespace

std::optional<std::string> TerminalSession::NextCommand() {
  std::optional<std::string> line = input_.Next();
  if (!line) return std::nullopt;
  // An all-blank line repeats lastCommand_; before any command that is the empty string, which
  // splits to an empty verb and does nothing.
  if (line->find_first_not_of(" \t\r") == std::string::npos) return lastCommand_;
  lastCommand_ = *line;
  return line;
}

void TerminalSession::AddBreakpoint(const std::string& rest) {
  char* end = nullptr;
  // strtol reads the leading number, so "12 if N > 2" gives 12 with end pointing at " if N > 2".
  // Text without digits leaves end at the start and is refused, as are 0 and negative numbers.
  const long line = std::strtol(rest.c_str(), &end, 10);
  if (end == rest.c_str() || line <= 0) return Say("A breakpoint needs a line number: break LINE [if CONDITION]\n");
  std::string condition = end;
  const size_t start = condition.find_first_not_of(" \t");
  condition = start == std::string::npos ? "" : condition.substr(start);
  // What follows the number must begin with exactly "if "; those three characters are dropped, so
  // the example keeps "N > 2".
  if (!condition.empty() && condition.rfind("if ", 0) != 0) return Say("After the line only \"if CONDITION\" may follow.\n");
  if (!condition.empty()) condition = condition.substr(3);
  // Two breakpoints on one line are both listed here, but the stop rules key them by line, so the
  // later one governs there.
  breakpoints_.push_back({static_cast<int>(line), condition});
  rules_.SetBreakpoints(breakpoints_);
  // The number reported is the breakpoint's position in the list, the same number ShowBreakpoints
  // prints.
  Say("Breakpoint " + std::to_string(breakpoints_.size()) + " at line " + std::to_string(line) +
      (condition.empty() ? "" : " if " + condition) + "\n");
}

void TerminalSession::ShowBreakpoints() const {
  if (breakpoints_.empty()) return Say("No breakpoints.\n");
  for (size_t i = 0; i < breakpoints_.size(); ++i) {
    const Breakpoint& b = breakpoints_[i];
    Say(std::to_string(i + 1) + "  line " + std::to_string(b.line) + (b.condition.empty() ? "" : " if " + b.condition) + "\n");
  }
}

// Commands that mean the same before the run and at a stop; false when not one of them.
bool TerminalSession::ServeAnywhere(const std::string& verb, const std::string& rest) {
  if (verb == "break") {
    AddBreakpoint(rest);
  } else if (verb == "info" && rest == "breakpoints") {
    ShowBreakpoints();
  } else if (verb == "help") {
    Say(kHelp);
  } else {
    return false;
  }
  return true;
}

bool TerminalSession::Prepare() {
  Say("Debugging: break LINE, then run. Type help for the commands.\n");
  while (const std::optional<std::string> command = NextCommand()) {
    const auto [verb, rest] = Split(*command);
    // Only run starts the script; quit and the end of input both return false.
    if (verb == "run") return true;
    if (verb == "quit") return false;
    if (verb.empty() || ServeAnywhere(verb, rest)) continue;
    Say("The script is not running yet: " + verb + " needs a stop (run first).\n");
  }
  return false;
}

void TerminalSession::ShowStop(const StopEvent& stop, ScriptInterpreter& interp) const {
  const std::vector<FrameView> frames = interp.StackFrames();
  const std::string where = (frames.empty() ? std::string("(no routine)") : FrameTitle(frames.front())) + " at " +
                            Printable(interp.ScriptName()) + ":" + std::to_string(stop.line);
  switch (stop.reason) {
    case StopReason::kBreakpoint: Say("Breakpoint, " + where + "\n"); break;
    case StopReason::kPause: Say("Paused, " + where + "\n"); break;
    case StopReason::kFault:
      Say("The run stopped at a fault in " + where + ": " + stop.description +
          "\n(continue to see the report and end the run)\n");
      break;
    default: Say(where + "\n"); break;
  }
  // For a breakpoint whose condition could not be evaluated, description says why; a fault's
  // message was already shown above.
  if (stop.reason != StopReason::kFault && !stop.description.empty()) Say(stop.description + "\n");
  Say(std::to_string(stop.line) + "\t" + Printable(interp.LineText, Tabs::kKept) + "\n");
}

void TerminalSession::ShowBacktrace(ScriptInterpreter& interp) const {
  // Frames are numbered from 0 here, while the adapter's frame ids start at 1.
  int number = 0;
  for (const FrameView& frame : interp.StackFrames()) {
    Say("#" + std::to_string(number++) + "  " + FrameTitle(frame) + " at " + Printable(interp.ScriptName()) + ":" +
        std::to_string(frame.line) + "\n");
  }
}

void TerminalSession::ShowInfo(const std::string& what, ScriptInterpreter& interp) const {
  if (what != "locals" && what != "globals") return Say("info locals, info globals or info breakpoints.\n");
  // Locals are those of the current call level, not of a frame the user picked.
  const std::vector<VariableView> variables = interp.VariablesOf(what == "locals" ? interp.CallLevel : kGlobalScope);
  if (variables.empty()) return Say(what == "locals" ? "No locals.\n" : "No globals.\n");
  for (const VariableView& v : variables) Say(v.name + " : " + TypeCodeName(v.type) + " = " + v.value + "\n");
}

void TerminalSession::Print(const std::string& expression, ScriptInterpreter& interp) const {
  if (expression.empty()) return Say("print EXPRESSION\n");
  const ProbeOutcome outcome = interp.Probe(expression, interp.CallLevel, false);
  // A failed probe shows only its fault text.
  Say(outcome.ok ? expression + " = " + outcome.value + "\n" : outcome.fault + "\n");
}

bool TerminalSession::Serve(const std::string& verb, const std::string& rest, ScriptInterpreter& interp, int line,
                            int depth) {
  // The four resuming verbs tell the stop rules how to go on and return true; line and depth are
  // those of the stop, taken before any command ran.
  if (verb == "continue") return rules_.Continue(), true;
  if (verb == "next") return rules_.Step(StepKind::kOver, line, depth), true;
  if (verb == "step") return rules_.Step(StepKind::kIn, line, depth), true;
  if (verb == "finish") return rules_.Step(StepKind::kOut, line, depth), true;
  if (verb == "quit") Terminate(kEndedByDebuggerExitCode);
  if (verb == "print") {
    Print(rest, interp);
  } else if (verb == "backtrace") {
    ShowBacktrace(interp);
  } else if (verb == "info" && rest != "breakpoints") {
    ShowInfo(rest, interp);
  } else if (verb == "run") {
    Say("The script is running already.\n");
  } else if (!verb.empty() && !ServeAnywhere(verb, rest)) {
    Say("Unknown command " + verb + ". Type help for the commands.\n");
  }
  // Every other command leaves the run standing, so ServeStop reads another.
  return false;
}

void TerminalSession::ServeStop(const StopEvent& stop, ScriptInterpreter& interp) {
  // FlushAll is called before anything about the stop is shown, so whatever it writes comes first.
  TextFile::FlushAll();
  ShowStop(stop, interp);
  const int line = interp.LineNo;
  const int depth = interp.CallLevel;
  for (;;) {
    const std::optional<std::string> command = NextCommand();
    // The end of input at a stop ends the run the same way quit does.
    if (!command) Terminate(kEndedByDebuggerExitCode);
    const auto [verb, rest] = Split(*command);
    if (Serve(verb, rest, interp, line, depth)) return;
  }
}

int DebugInTerminal(const std::vector<std::string>& parameters, const ObservedRun& run) {
  LineInput input(kPrompt);
  StopRules rules;
  TerminalSession session(input, rules);
  // Quitting before run gives exit code 0 without starting the script.
  if (!session.Prepare()) return 0;
  // Commands are read only at stops, so the mail flag stays false and ServeWhileRunning is never
  // called.
  const std::atomic<bool> noMail{false};
  Debugger debugger(session, rules, noMail);
  const int code = run(parameters, debugger);
  std::fprintf(stderr, "The run ended with exit code %d.\n", code);
  return code;
}

}  // namespace vortan
