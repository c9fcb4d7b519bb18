// The command catalogue: built-in commands and system procedures enter "PRC" beside the
// script's own routines, and their parameters enter "PRM".
#pragma once

#include <span>

#include "command/contract.h"

namespace vortan {

class ScriptInterpreter;

// Registers every row in order: RegisterCommand, then RegisterParam per parameter.
void RegisterCommands(ScriptInterpreter& interp, std::span<const CommandSpec> table);

}  // namespace vortan
