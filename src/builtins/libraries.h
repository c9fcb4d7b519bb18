// The built-in command libraries, each a table of commands in registration order.
#pragma once

#include <span>

#include "command/contract.h"

namespace vortan {

std::span<const CommandSpec> MathStringCommands();  // math, string and memory
std::span<const CommandSpec> DirDateCommands();     // directory and date
std::span<const CommandSpec> KeyCommands();         // the keyboard

// What the commands keep from one run to the next goes back to how a run starts: the seed
// of "random", the blocks of "getmem", the clock set by "setDate" and "setTime".
void StartLibrariesAfresh();

}  // namespace vortan
