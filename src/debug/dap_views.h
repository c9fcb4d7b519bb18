// The bodies of the debug adapter's answers about a stopped run: the stack, the scopes of a
// frame, the variables of a scope and an evaluation. Frames are numbered from 1, innermost
// first; the locals of frame n are variables reference n, the globals kGlobalsReference.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "interp/interpreter.h"

namespace vortan {

inline constexpr int kGlobalsReference = 1000000;

nlohmann::json StackTraceBody(ScriptInterpreter& interp);
nlohmann::json ScopesBody(ScriptInterpreter& interp, int frameId);
// None for a reference that names no scope of the stopped run.
std::optional<nlohmann::json> VariablesBody(ScriptInterpreter& interp, int reference);
// The scope of a frame (the innermost for 0 or a frame that is not there).
int16_t FrameScope(ScriptInterpreter& interp, int frameId);
// "FACT(N = 3)": a routine and its parameters.
std::string FrameTitle(const FrameView& frame);

}  // namespace vortan
