/*
 * Speaks the Debug Adapter Protocol in JSON. Send numbers and writes each message under a lock,
 * because the capture threads send output events while the run sends responses. A session goes
 * through three phases in order. Configure serves requests until configurationDone follows a
 * launch. ServeStop and ServeWhileRunning serve requests while the script is stopped or running.
 * Finish sends the exit events and waits for the client to leave. Breakpoints, steps and pauses go
 * to the shared StopRules, and the launch's script file decides which setBreakpoints requests
 * apply.
 */
#include "debug/dap_session.h"

#include "base/exit.h"
#include "base/message_framing.h"
#include "base/textfile.h"
#include "debug/dap_views.h"

namespace vortan {

namespace {

using nlohmann::json;

// How long a stopped run waits for a message before it serves the window again.
constexpr std::chrono::milliseconds kWindowServiceInterval{20};
// The script runs as one thread, so every response and event names this id.
constexpr int kThreadId = 1;

// A request without a command gives an empty string, which matches no command and ends up refused.
std::string Command(const json& request) { return request.value("command", ""); }

const char* ReasonName(StopReason reason) {
  switch (reason) {
    case StopReason::kEntry: return "entry";
    case StopReason::kBreakpoint: return "breakpoint";
    case StopReason::kStep: return "step";
    case StopReason::kPause: return "pause";
    case StopReason::kFault: return "exception";
    case StopReason::kNone: break;
  }
  // kNone and any value outside the enum are reported as a step.
  return "step";
}

std::vector<std::string> Strings(const json& list) {
  std::vector<std::string> strings;
  if (!list.is_array()) return strings;
  for (const json& item : list) {
    // Non-string items are dropped, and anything that is not an array gives an empty list.
    if (item.is_string()) strings.push_back(item.get<std::string>());
  }
  return strings;
}

}  // namespace

void DapSession::Send(json message) {
  const std::lock_guard<std::mutex> lock(sending_);
  // seq_ is read and incremented under the same lock that serializes writes, so the numbers go out
  // in order.
  message["seq"] = seq_++;
  // error_handler_t::replace substitutes invalid UTF-8 instead of throwing, which matters for
  // script output that is passed on as raw bytes.
  WriteMessage(out_, message.dump(-1, ' ', false, json::error_handler_t::replace));
}

void DapSession::Respond(const json& request, json body) {
  Send({{"type", "response"}, {"request_seq", request.value("seq", 0)}, {"command", Command(request)},
        {"success", true}, {"body", std::move(body)}});
}

void DapSession::Refuse(const json& request, const std::string& message) {
  Send({{"type", "response"}, {"request_seq", request.value("seq", 0)}, {"command", Command(request)},
        {"success", false}, {"message", message}});
}

void DapSession::Event(std::string_view name, json body) {
  Send({{"type", "event"}, {"event", name}, {"body", std::move(body)}});
}

// A request whose arguments are not of the types asked for is refused; the run goes on.
void DapSession::Guarded(const json& request, const std::function<void()>& serve) {
  try {
    serve();
  } catch (const json::exception& e) {
    Refuse(request, std::string("Malformed request: ") + e.what());
  }
}

void DapSession::SendOutput(std::string_view category, const std::string& text) {
  Event("output", {{"category", category}, {"output", text}});
}

// Waiting for a message keeps the window served and lets a stop signal end the run.
json DapSession::TakeMessage(ScriptInterpreter* interp) {
  for (;;) {
    // Take gives nothing once the interval passes, so the window and stop signals are served about
    // every 20 ms while waiting.
    if (std::optional<json> message = queue_.Take(kWindowServiceInterval)) return std::move(*message);
    if (interp) interp->ServeWindow();
    PollStopSignals();
  }
}

void DapSession::SetBreakpoints(const json& request) {
  const json& arguments = request.value("arguments", json::object());
  const std::string path = arguments.value("source", json::object()).value("path", "");
  std::vector<Breakpoint> breakpoints;
  json verified = json::array();
  // A request for another file answers its breakpoints as unverified and keeps the current ones;
  // before a launch, or with no path, the request counts as ours.
  const bool ours = scriptFile_.empty() || path.empty() || path == scriptFile_;
  for (const json& b : arguments.value("breakpoints", json::array())) {
    const int line = b.value("line", 0);
    if (ours) breakpoints.push_back({line, b.value("condition", "")});
    verified.push_back({{"verified", ours}, {"line", line}});
  }
  if (ours) rules_.SetBreakpoints(breakpoints);
  Respond(request, {{"breakpoints", verified}});
}

bool DapSession::ServeCommon(const json& request) {
  const std::string command = Command(request);
  if (command == "setBreakpoints") {
    SetBreakpoints(request);
  } else if (command == "threads") {
    Respond(request, {{"threads", {{{"id", kThreadId}, {"name", "script"}}}}});
  } else if (command == "setExceptionBreakpoints") {
    Respond(request, {{"breakpoints", json::array()}});
  } else if (command == "disconnect" || command == "terminate" || command == kInputEndedCommand) {
    EndRun(request);
  } else {
    return false;
  }
  return true;
}

// The run ends through the program's one way out: files are flushed and closed.
void DapSession::EndRun(const json& request) {
  if (Command(request) != kInputEndedCommand) Respond(request);
  Terminate(kEndedByDebuggerExitCode);
}

std::optional<LaunchRequest> DapSession::Configure() {
  std::optional<LaunchRequest> launch;
  for (;;) {
    const json request = TakeMessage(nullptr);
    const std::string command = Command(request);
    // A configurationDone that comes before a launch falls through to ServeConfigurationRequest
    // and is refused there.
    if (command == "configurationDone" && launch) {
      Respond(request);
      return launch;
    }
    // Leaving during configuration returns no launch, so the adapter returns 0 without running the
    // script.
    if (command == "disconnect" || command == "terminate" || command == kInputEndedCommand) {
      if (command != kInputEndedCommand) Respond(request);
      return std::nullopt;
    }
    Guarded(request, [&] { ServeConfigurationRequest(request, launch); });
  }
}

void DapSession::ServeConfigurationRequest(const json& request, std::optional<LaunchRequest>& launch) {
  const std::string command = Command(request);
  if (command == "initialize") {
    Respond(request, {{"supportsConfigurationDoneRequest", true},
                      {"supportsConditionalBreakpoints", true},
                      {"supportsEvaluateForHovers", true},
                      {"supportsTerminateRequest", true}});
    Event("initialized");
  } else if (command == "launch") {
    const json& arguments = request.value("arguments", json::object());
    // A second launch replaces the first one completely.
    launch.emplace();
    launch->scriptFile = arguments.value("program", "");
    // Parameters are options, then the script file, then its args: options ["-x"], program "a.vt"
    // and args ["1"] give -x a.vt 1.
    launch->parameters = Strings(arguments.value("options", json::array()));
    launch->parameters.push_back(launch->scriptFile);
    for (std::string& a : Strings(arguments.value("args", json::array()))) launch->parameters.push_back(a);
    launch->stdinFile = arguments.value("stdin", "");
    launch->stopOnEntry = arguments.value("stopOnEntry", false);
    scriptFile_ = launch->scriptFile;
    Respond(request);
  } else if (!ServeCommon(request)) {
    Refuse(request, "The script is not running.");
  }
}

void DapSession::Evaluate(const json& request, ScriptInterpreter& interp) {
  const json& arguments = request.value("arguments", json::object());
  const int16_t scope = FrameScope(interp, arguments.value("frameId", 0));
  const ProbeOutcome outcome = interp.Probe(arguments.value("expression", ""), scope, false);
  // The probe's fault text becomes the refusal message.
  if (!outcome.ok) return Refuse(request, outcome.fault);
  Respond(request, {{"result", outcome.value}, {"type", outcome.type}, {"variablesReference", 0}});
}

// True when the run is to go on.
bool DapSession::ServeStopRequest(const json& request, ScriptInterpreter& interp, int line, int depth) {
  const std::string command = Command(request);
  const json& arguments = request.value("arguments", json::object());
  if (command == "continue") {
    rules_.Continue();
    Respond(request, {{"allThreadsContinued", true}});
    return true;
  }
  if (command == "next" || command == "stepIn" || command == "stepOut") {
    // line and depth were taken when the run stopped, before any request was served, so each step
    // is measured from the stop.
    rules_.Step(command == "next" ? StepKind::kOver : command == "stepIn" ? StepKind::kIn : StepKind::kOut, line, depth);
    Respond(request);
    return true;
  }
  if (command == "stackTrace") {
    Respond(request, StackTraceBody(interp));
  } else if (command == "scopes") {
    // A missing frameId counts as 1 here, but as 0 in Evaluate.
    Respond(request, ScopesBody(interp, arguments.value("frameId", 1)));
  } else if (command == "variables") {
    if (std::optional<json> body = VariablesBody(interp, arguments.value("variablesReference", 0))) {
      Respond(request, *body);
    } else {
      Refuse(request, "No such variables.");
    }
  } else if (command == "evaluate") {
    Evaluate(request, interp);
  } else if (command == "pause") {
    // A pause while already stopped is only acknowledged.
    Respond(request);
  } else if (!ServeCommon(request)) {
    Refuse(request, "Not served here: " + command);
  }
  return false;
}

void DapSession::ServeStop(const StopEvent& stop, ScriptInterpreter& interp) {
  TextFile::FlushAll();  // what the script wrote before the stop shows before it
  json body = {{"reason", ReasonName(stop.reason)}, {"threadId", kThreadId}, {"allThreadsStopped", true}};
  // The same description is sent under both description and text.
  if (!stop.description.empty()) body["description"] = body["text"] = stop.description;
  Event("stopped", body);
  const int line = interp.LineNo;
  const int depth = interp.CallLevel;
  for (;;) {
    const json request = TakeMessage(&interp);
    bool goOn = false;
    Guarded(request, [&] { goOn = ServeStopRequest(request, interp, line, depth); });
    // Only continue and the step requests return true; every other request, a malformed one
    // included, keeps the run stopped.
    if (goOn) return;
  }
}

void DapSession::ServeWhileRunning(ScriptInterpreter&) {
  // A zero wait takes only messages already queued, so the running script is not held up.
  while (std::optional<json> request = queue_.Take(std::chrono::milliseconds(0))) {
    Guarded(*request, [&] {
      if (Command(*request) == "pause") {
        rules_.RequestPause();
        Respond(*request);
      } else if (!ServeCommon(*request)) {
        Refuse(*request, "The script is running.");
      }
    });
  }
}

void DapSession::Finish(int exitCode) {
  Event("exited", {{"exitCode", exitCode}});
  Event("terminated");
  // After the run every request is refused until disconnect, terminate or the end of input
  // arrives.
  for (;;) {
    const json request = TakeMessage(nullptr);
    const std::string command = Command(request);
    if (command == kInputEndedCommand) return;
    if (command == "disconnect" || command == "terminate") {
      Respond(request);
      return;
    }
    Refuse(request, "The script has ended.");
  }
}

}  // namespace vortan
