// The built-in command libraries, each a table of commands in registration order.
#pragma once

#include <span>

#include "interp/registry.h"

namespace vortan {

class ScriptInterpreter;

std::span<const CommandSpec> MathStringCommands();  // the 29 math, string and memory commands
std::span<const CommandSpec> DirDateCommands();     // the 10 directory and date commands

void RegisterMathStringCommands(ScriptInterpreter& interp);
void RegisterDirDateCommands(ScriptInterpreter& interp);

}  // namespace vortan
