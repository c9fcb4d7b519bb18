// Which engine runs a script's statements: the token walker alone, or the walker with the
// compiled path, which builds a statement's or an expression's compiled form the second time
// it runs (after the walker has read it once: routine headers, faults in the text and first
// uses happen exactly as without it), or already the first time (eager, for testing). The
// stress mode is eager and, besides, hands every third statement and expression it could run
// back to the walker, so that tests cross between the two paths everywhere. The reference
// mode is the walker remembering nothing it could learn again (no numeric shapes, skip ends,
// SWITCH targets or word classes), so that tests check the long evaluators too.
#pragma once

#include <optional>
#include <string_view>

#include "interp/interpreter.h"

namespace vortan {

enum class EngineMode { kWalker, kCompiled, kEager, kStress, kReference };

// The mode named walker, compiled, eager, stress or reference; none for another name.
std::optional<EngineMode> EngineModeNamed(std::string_view name);

// The mode that VORTAN_ENGINE names, compiled when it is unset or empty. A name that is
// none of these is said on standard error, and the walker runs.
EngineMode EngineModeFromEnvironment();

void UseEngine(ScriptInterpreter& interp, EngineMode mode);

}  // namespace vortan
