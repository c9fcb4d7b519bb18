/*
 * Serves a single debug session in a fixed order: protocol streams, configuration, the captured
 * run, then the closing events. The protocol streams are taken as duplicates of the original
 * descriptors before the script gets new ones.
 */
#include "debug/dap_adapter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "debug/console_capture.h"
#include "debug/dap_session.h"

namespace vortan {

namespace {

// The script reads the launch's file, or an empty input.
bool GiveStandardInput(const std::string& fileName) {
  const int file = open(fileName.empty() ? "/dev/null" : fileName.c_str(), O_RDONLY);
  if (file < 0) return false;
  dup2(file, STDIN_FILENO);
  close(file);
  return true;
}

}  // namespace

int ServeDebugAdapter(const ObservedRun& run) {
  // Duplicating first keeps the protocol on the original streams after stdin is replaced and
  // stdout is led into a pipe.
  std::FILE* protocolIn = fdopen(dup(STDIN_FILENO), "rb");
  std::FILE* protocolOut = fdopen(dup(STDOUT_FILENO), "wb");
  if (!protocolIn || !protocolOut) return 1;
  MessageQueue queue;
  queue.StartReading(protocolIn);
  StopRules rules;
  DapSession session(protocolOut, queue, rules);
  const std::optional<LaunchRequest> launch = session.Configure();
  if (!launch) return 0;
  if (launch->stopOnEntry) rules.StopAtEntry();
  int code = 0;
  {
    ConsoleCapture capture([&session](std::string_view category, const std::string& text) {
      session.SendOutput(category, text);
    });
    if (GiveStandardInput(launch->stdinFile)) {
      Debugger debugger(session, rules, queue.Mail());
      code = run(launch->parameters, debugger);
    } else {
      std::fprintf(stderr, "vortan: cannot read %s\n", launch->stdinFile.c_str());
      code = 1;
    }
    // Finishing the capture before session.Finish makes all captured output events go out before
    // the exited event.
    capture.Finish();
  }
  session.Finish(code);
  return code;
}

}  // namespace vortan
