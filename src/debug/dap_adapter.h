// "vortan --dap": a debug adapter on standard input and output. The protocol keeps the two
// descriptors it came on; the script gets the launch's stdin file (or nothing) as standard
// input, and its standard output and error become output events.
#pragma once

#include "debug/debugger.h"

namespace vortan {

// Serves one client and one run; the run's exit code (0 when the client left before a run).
int ServeDebugAdapter(const ObservedRun& run);

}  // namespace vortan
