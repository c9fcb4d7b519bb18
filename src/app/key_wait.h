// The wait for one key press after "MAIN", so that the last picture stays visible.
#pragma once

namespace vortan {

// Flushes the console, then waits for one key and discards it: in the graphics window when
// one is open, else on the terminal without waiting for Enter, else by reading one byte of
// standard input (at its end it goes on at once). SIGINT or SIGTERM while the terminal waits
// ends the program with exit code 128 plus the signal number.
void WaitForKey();

}  // namespace vortan
