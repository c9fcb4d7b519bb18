// The Debug Adapter Protocol spoken with one client: the configuration before the run
// (initialize, launch, breakpoints, configurationDone), the requests served while the run
// stands at a stop or goes on, output and the end of the run as events.
#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "debug/debugger.h"
#include "debug/message_queue.h"

namespace vortan {

// What a launch request asks to run: the program's parameters (options, the script, the
// rest), the file the script's standard input comes from (none: nothing to read).
struct LaunchRequest {
  std::vector<std::string> parameters;
  std::string scriptFile;
  std::string stdinFile;
  bool stopOnEntry = false;
};

class DapSession : public DebugFrontEnd {
 public:
  DapSession(std::FILE* out, MessageQueue& queue, StopRules& rules) : out_(out), queue_(queue), rules_(rules) {}

  // Serves the client until the launch is configured; none when it left before.
  std::optional<LaunchRequest> Configure();
  void ServeStop(const StopEvent& stop, ScriptInterpreter& interp) override;
  void ServeWhileRunning(ScriptInterpreter& interp) override;
  // From any thread.
  void SendOutput(std::string_view category, const std::string& text);
  // The run has ended with code: exited and terminated, then the client's last requests.
  void Finish(int exitCode);

 private:
  void ServeConfigurationRequest(const nlohmann::json& request, std::optional<LaunchRequest>& launch);
  void Guarded(const nlohmann::json& request, const std::function<void()>& serve);
  nlohmann::json TakeMessage(ScriptInterpreter* interp);
  bool ServeStopRequest(const nlohmann::json& request, ScriptInterpreter& interp, int line, int depth);
  // Requests answered the same way whether the run goes on, stands still or has not begun.
  bool ServeCommon(const nlohmann::json& request);
  [[noreturn]] void EndRun(const nlohmann::json& request);
  void SetBreakpoints(const nlohmann::json& request);
  void Evaluate(const nlohmann::json& request, ScriptInterpreter& interp);
  void Respond(const nlohmann::json& request, nlohmann::json body = nlohmann::json::object());
  void Refuse(const nlohmann::json& request, const std::string& message);
  void Event(std::string_view name, nlohmann::json body = nlohmann::json::object());
  void Send(nlohmann::json message);

  std::FILE* out_;
  MessageQueue& queue_;
  StopRules& rules_;
  std::mutex sending_;
  int seq_ = 1;
  std::string scriptFile_;
};

}  // namespace vortan
