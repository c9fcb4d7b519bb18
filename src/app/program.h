// The main program: brings the modules up in order, reads the command line, runs the script's
// "MAIN" and ends through the exit hooks with the program's exit code.
#pragma once

namespace vortan {

// Runs the whole program for the given command line and returns its exit code.
int RunProgram(int argc, char** argv);

}  // namespace vortan
