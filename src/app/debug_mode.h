// "vortan --dap" (a debug adapter for editors, on standard input and output) and
// "vortan --debug FILE [options]" (a debugger at the terminal).
#pragma once

#include <string>
#include <vector>

#include "debug/dap_adapter.h"
#include "debug/terminal_session.h"

namespace vortan {

// Whether the parameters ask for the debug adapter; its other parameters are passed over.
bool IsDebugAdapterRequest(const std::vector<std::string>& parameters);
// Whether they ask for the terminal debugger.
bool IsTerminalDebugRequest(const std::vector<std::string>& parameters);
// The command line of the run to debug.
std::vector<std::string> WithoutDebugOption(const std::vector<std::string>& parameters);

}  // namespace vortan
