/*
 * Builds the JSON bodies of the adapter's stackTrace, scopes and variables answers from the
 * interpreter's StackFrames and VariablesOf. It also maps a frame id or variables reference back
 * to an interpreter scope. Each id is a position in the StackFrames list plus one, so an id only
 * means something while the same stop stands.
 */
#include "debug/dap_views.h"

namespace vortan {

namespace {

// Every frame's source is the script itself; its name is the text after the last slash, so
// "lib/fact.vs" gives "fact.vs", and a path without a slash is its own name.
nlohmann::json Source(const ScriptInterpreter& interp) {
  const std::string& path = interp.ScriptName();
  const size_t slash = path.find_last_of('/');
  return {{"name", slash == std::string::npos ? path : path.substr(slash + 1)}, {"path", path}};
}

}  // namespace

// Parameters are joined by ", " inside the parentheses; a routine without parameters yields its
// bare name, with no parentheses.
std::string FrameTitle(const FrameView& frame) {
  std::string title = frame.routine;
  if (frame.parameters.empty()) return title;
  title += "(";
  for (size_t i = 0; i < frame.parameters.size(); ++i) {
    if (i > 0) title += ", ";
    title += frame.parameters[i].name + " = " + frame.parameters[i].value;
  }
  return title + ")";
}

nlohmann::json StackTraceBody(ScriptInterpreter& interp) {
  nlohmann::json frames = nlohmann::json::array();
  // The first frame gets id 1, which ScopesBody also uses as its locals reference; column is
  // always 1 because frames carry no column.
  int id = 1;
  for (const FrameView& frame : interp.StackFrames()) {
    frames.push_back({{"id", id++}, {"name", FrameTitle(frame)}, {"source", Source(interp)},
                      {"line", frame.line}, {"column", 1}});
  }
  return {{"stackFrames", frames}, {"totalFrames", frames.size()}};
}

int16_t FrameScope(ScriptInterpreter& interp, int frameId) {
  const std::vector<FrameView> frames = interp.StackFrames();
  if (frames.empty()) return kGlobalScope;
  // Out-of-range ids, including 0 and negatives, fall back to the first frame's scope.
  if (frameId < 1 || static_cast<size_t>(frameId) > frames.size()) return frames.front().scope;
  return frames[static_cast<size_t>(frameId) - 1].scope;
}

// The locals reference is the frame id unchanged and the interpreter is not consulted, so an id
// past the last frame is caught only when VariablesBody is asked for it.
nlohmann::json ScopesBody(ScriptInterpreter&, int frameId) {
  return {{"scopes",
           {{{"name", "Locals"}, {"presentationHint", "locals"}, {"variablesReference", frameId}, {"expensive", false}},
            {{"name", "Globals"}, {"variablesReference", kGlobalsReference}, {"expensive", false}}}}};
}

std::optional<nlohmann::json> VariablesBody(ScriptInterpreter& interp, int reference) {
  int16_t scope = kGlobalScope;
  if (reference != kGlobalsReference) {
    const std::vector<FrameView> frames = interp.StackFrames();
    // Unlike FrameScope there is no fallback here, so the caller can refuse an unknown reference.
    if (reference < 1 || static_cast<size_t>(reference) > frames.size()) return std::nullopt;
    scope = frames[static_cast<size_t>(reference) - 1].scope;
  }
  nlohmann::json variables = nlohmann::json::array();
  for (const VariableView& v : interp.VariablesOf(scope)) {
    // A variablesReference of 0 tells the client the value has nothing to expand.
    variables.push_back({{"name", v.name}, {"value", v.value}, {"type", TypeCodeName(v.type)}, {"variablesReference", 0}});
  }
  return nlohmann::json{{"variables", variables}};
}

}  // namespace vortan
