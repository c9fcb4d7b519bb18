// The wait for one key press after "MAIN", so that the last picture stays visible.
#pragma once

namespace vortan {

// Flushes the console, then waits for one key and discards it: in the graphics window when
// one is open, else on the terminal without waiting for Enter, else by reading one byte of
// standard input (at its end it goes on at once). A stop signal (base/exit) during any of
// the terminal and standard input waits ends the program with exit code 128 plus its number.
void WaitForKey();

}  // namespace vortan
