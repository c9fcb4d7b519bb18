// The object tool's face: its command line, a command name and its file arguments, carried
// out. Every way it ends (success, a refused input, a usage error) leaves through Terminate.
#pragma once

#include <string>
#include <vector>

namespace vortan::m3d {

// args are the words after the program's name.
void RunCommand(const std::vector<std::string>& args);

}  // namespace vortan::m3d
