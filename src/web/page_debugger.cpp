/*
 * Connects the interpreter's debugger to the page through the worker's JavaScript functions. At a
 * stop, ServeStop flushes the script's files and shows the picture as it stands. It then sends the
 * stop, the call frames and the local and global variables as one JSON text, and blocks until the
 * worker returns a command. After that it rereads the breakpoints and turns the command into a
 * step or a continue on the StopRules it shares with PageDebugger. While the script runs,
 * PageDebugger asks the worker for a pressed Pause or changed breakpoints every kPollEvery
 * statements, starting with the first, and passes every statement on to the native Debugger.
 */
#include "web/page_debugger.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/textfile.h"
#include "base/type_codes.h"
#include "interp/inspection.h"
#include "screen/graphics.h"

// Defined by the worker (web/src/worker.js). The stop is described as JSON; the command is
// a PageCommand. The poll answers with kPausePressed and kBreakpointsChanged.
EM_JS(int, vortan_debug_stopped, (const char* json, int length), {
  return Module.debugStopped(UTF8ToString(json, length));
});
EM_JS(int, vortan_debug_poll, (), { return Module.debugPoll(); });
// Writes up to `room` breakpoint lines at `lines`; gives how many there are.
EM_JS(int, vortan_debug_breakpoints, (int* lines, int room), {
  const all = Module.debugBreakpoints();
  for (let i = 0; i < Math.min(all.length, room); i++) HEAP32[(lines >> 2) + i] = all[i];
  return all.length;
});
EM_JS(void, vortan_debug_show_picture, (const uint8_t* pixels, int width, int height), {
  Module.showPicture(HEAPU8.subarray(pixels, pixels + width * height), width, height);
});

namespace vortan {
namespace {

// These are bits of one poll answer, so both can come at once, and Poll acts on each bit it finds
// set.
constexpr int kPausePressed = 1;
constexpr int kBreakpointsChanged = 2;

// kNone, and any value outside the listed enumerators, falls past the switch to "none".
const char* ReasonName(StopReason reason) {
  switch (reason) {
    case StopReason::kEntry: return "entry";
    case StopReason::kBreakpoint: return "breakpoint";
    case StopReason::kStep: return "step";
    case StopReason::kPause: return "pause";
    case StopReason::kFault: return "fault";
    case StopReason::kNone: break;
  }
  return "none";
}

// A JSON string; bytes past ASCII are taken as Latin-1, as the script's texts are bytes.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x80) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string VariablesJson(const std::vector<VariableView>& variables) {
  std::string out = "[";
  for (const VariableView& v : variables) {
    // Until the first item is added, out holds only "[", so the comma goes before every item but
    // the first.
    if (out.size() > 1) out += ",";
    out += "{\"name\":" + Quoted(v.name) + ",\"type\":" + Quoted(TypeCodeName(v.type)) + ",\"value\":" + Quoted(v.value) + "}";
  }
  return out + "]";
}

std::string FramesJson(const std::vector<FrameView>& frames) {
  std::string out = "[";
  for (const FrameView& f : frames) {
    if (out.size() > 1) out += ",";
    out += "{\"routine\":" + Quoted(f.routine) + ",\"line\":" + std::to_string(f.line) +
           ",\"parameters\":" + VariablesJson(f.parameters) + "}";
  }
  return out + "]";
}

// The frames and variables are read from the interpreter, not the stop event: the locals are those
// of the current call level, the globals those of kGlobalScope.
std::string StopJson(const StopEvent& stop, ScriptInterpreter& interp) {
  return "{\"reason\":" + Quoted(ReasonName(stop.reason)) + ",\"line\":" + std::to_string(stop.line) +
         ",\"description\":" + Quoted(stop.description) + ",\"frames\":" + FramesJson(interp.StackFrames()) +
         ",\"locals\":" + VariablesJson(interp.VariablesOf(interp.CallLevel)) +
         ",\"globals\":" + VariablesJson(interp.VariablesOf(kGlobalScope)) + "}";
}

void ShowPictureAsItStands() {
  const uint8_t* pixels = ScreenPixels();
  if (pixels != nullptr) vortan_debug_show_picture(pixels, ScreenMaxX + 1, ScreenMaxY + 1);
}

}  // namespace

void TakePageBreakpoints(StopRules& rules) {
  // Room for 64 lines is offered first. If the worker reports more, the buffer grows to the count
  // and is filled again; with 70 breakpoints the first call writes 64 and returns 70, the second
  // writes all 70.
  std::vector<int> lines(64);
  int count = vortan_debug_breakpoints(lines.data(), static_cast<int>(lines.size()));
  if (count > static_cast<int>(lines.size())) {
    lines.resize(static_cast<size_t>(count));
    count = vortan_debug_breakpoints(lines.data(), count);
  }
  std::vector<Breakpoint> breakpoints;
  for (int i = 0; i < count; ++i) breakpoints.push_back({lines[static_cast<size_t>(i)], ""});
  rules.SetBreakpoints(breakpoints);
}

void PageFrontEnd::ServeStop(const StopEvent& stop, ScriptInterpreter& interp) {
  TextFile::FlushAll();
  ShowPictureAsItStands();
  const std::string json = StopJson(stop, interp);
  const auto command = static_cast<PageCommand>(vortan_debug_stopped(json.c_str(), static_cast<int>(json.size())));
  // The breakpoints are read again only after the page has answered, so changes made while the run
  // was stopped take effect before it goes on.
  TakePageBreakpoints(rules_);
  // The step is based on the interpreter's line and call level as they stand at this stop.
  const int line = interp.LineNo;
  const int depth = interp.CallLevel;
  switch (command) {
    case PageCommand::kStepIn: return rules_.Step(StepKind::kIn, line, depth);
    case PageCommand::kStepOver: return rules_.Step(StepKind::kOver, line, depth);
    case PageCommand::kStepOut: return rules_.Step(StepKind::kOut, line, depth);
    // kContinue, and any number the worker hands over that is not listed, ends at
    // rules_.Continue().
    case PageCommand::kContinue: break;
  }
  rules_.Continue();
}

// The page's breakpoints are in the rules before the first statement runs.
PageDebugger::PageDebugger() { TakePageBreakpoints(rules_); }

void PageDebugger::Poll() {
  const int news = vortan_debug_poll();
  if (news & kPausePressed) rules_.RequestPause();
  if (news & kBreakpointsChanged) TakePageBreakpoints(rules_);
}

void PageDebugger::AtStatement(ScriptInterpreter& interp) {
  // statements_ starts at 0, so statements 1, 257, 513 and so on poll. The counter wraps after
  // 2^32 statements, a multiple of 256, so the spacing holds across the wrap.
  if (statements_++ % kPollEvery == 0) Poll();
  debugger_.AtStatement(interp);
}

// Faults go straight to the debugger without a poll.
void PageDebugger::AtFault(ScriptInterpreter& interp, std::string_view message) {
  debugger_.AtFault(interp, message);
}

}  // namespace vortan
