// The built-in command libraries, each a table of commands in registration order.
#pragma once

#include <span>

#include "command/contract.h"

namespace vortan {

std::span<const CommandSpec> MathStringCommands();  // math, string and memory
std::span<const CommandSpec> DirDateCommands();     // directory and date

}  // namespace vortan
