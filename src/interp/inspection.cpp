// The frames and variables of a stopped run, with values written as the script writes them.
#include <algorithm>
#include <cstdio>

#include "base/float48.h"
#include "base/textfile.h"
#include "interp/interpreter.h"

namespace vortan {

// Picks ' as the quote unless the text holds one; for example it's becomes "it's".
std::string QuotedText(std::string_view text) {
  const char quote = text.find('\'') == std::string_view::npos ? '\'' : '"';
  std::string out(1, quote);
  out.append(text);
  out.push_back(quote);
  return out;
}

// Zero reads as NIL; any other address is eight upper-case hex digits after "$", so 0x1F2A0 gives
// $0001F2A0.
std::string PointerText(uint32_t address) {
  if (address == 0) return "NIL";
  char text[16];
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(address));
  return text;
}

namespace {

// An assigned but empty name stands for the console; a closed or unassigned file writes no open
// state.
std::string FileText(const TextFile& file) {
  if (!file.IsAssigned()) return "(no file name)";
  const std::string name = file.AssignedName().empty() ? "(console)" : QuotedText(file.AssignedName());
  switch (file.CurrentState()) {
    case TextFile::State::kReading: return name + " open for reading";
    case TextFile::State::kWriting: return name + " open for writing";
    case TextFile::State::kClosed: break;
  }
  return name + " closed";
}

// With no storage, a PChar reads as NIL and any other type as "(no value)"; whole-number types
// pass through int64 so they print without a fraction.
std::string ValueText(int16_t type, const void* storage) {
  if (storage == nullptr) return type == kPChar ? "NIL" : "(no value)";
  switch (type) {
    case kReal: return FormatScientific(ReadNumber(type, storage));
    case kInteger: case kWord: case kByte: case kLongint:
      return std::to_string(static_cast<int64_t>(ReadNumber(type, storage)));
    case kString: case kPChar: case kChar: {
      std::string text;
      AppendText(type, storage, text);
      return QuotedText(text);
    }
    case kBoolean: return *static_cast<const uint8_t*>(storage) != 0 ? "TRUE" : "FALSE";
    case kPointer: return PointerText(*static_cast<const uint32_t*>(storage));
    case kText: return FileText(*static_cast<const TextFile*>(storage));
    default: return "(no value)";
  }
}

}  // namespace

// Walks from the innermost frame outwards: the first frame stands at LineNo, and each outer one at
// the callLine of the frame inside it, while the scope drops by one per frame from CallLevel.
std::vector<FrameView> ScriptInterpreter::StackFrames() {
  std::vector<FrameView> frames;
  int line = LineNo;
  int16_t scope = CallLevel;
  for (const CallFrame* frame = CurrentFrame; frame; frame = frame->previous) {
    FrameView view{frame->routineName, line, scope, {}};
    for (const auto& [param, storage] : frame->arguments) {
      view.parameters.push_back({std::string(param.paramName.View()), param.paramType, ValueText(param.paramType, storage)});
    }
    frames.push_back(std::move(view));
    line = frame->callLine;
    --scope;
  }
  return frames;
}

std::vector<VariableView> ScriptInterpreter::VariablesOf(int16_t scope) {
  std::vector<VariableView> parameters;
  const CallFrame* frame = CurrentFrame;
  // Steps back one frame per level from CallLevel until the requested scope; the global scope
  // lists no parameters.
  for (int16_t level = CallLevel; frame && level > scope; --level) frame = frame->previous;
  if (frame && scope != kGlobalScope) {
    for (const auto& [param, storage] : frame->arguments) {
      parameters.push_back({std::string(param.paramName.View()), param.paramType, ValueText(param.paramType, storage)});
    }
  }
  std::vector<VariableView> others;
  // variables.current is kept across the scan and put back after it, so the record a read in
  // progress stands on is the same afterwards.
  const VariableRecord kept = variables.current;
  variables.FullScan([&](const VariableRecord& r) {
    if (r.scope != scope) return;
    const std::string name(r.varName.View());
    // A variable named like a parameter of this frame is left out, so each name is listed once,
    // parameters first.
    const bool isParameter = std::any_of(parameters.begin(), parameters.end(),
                                         [&name](const VariableView& p) { return p.name == name; });
    if (!isParameter) others.push_back({name, r.varType, ValueText(r.varType, r.valuePtr)});
  });
  variables.current = kept;
  parameters.insert(parameters.end(), others.begin(), others.end());
  return parameters;
}

}  // namespace vortan
