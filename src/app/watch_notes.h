// The lines --watch writes on standard error between runs, so that one run's output can be
// told from the next's:
//   vortan: 12:04:31 demo.anx changed; run 3
// before each run but the first (the local time of day, the file that changed), and
//   vortan: run 3 ended with exit code 0 after 0.12 s
//   vortan: run 3 was cut short by a change after 1.50 s
// after each run. Standard output is flushed first, so that the lines fall between the
// runs' own output on a console that shows both.
#pragma once

#include <chrono>
#include <string>

namespace vortan {

void NoteRunStarts(int run, const std::string& changedFile);

// code is the run's exit code, or kRestartRunCode for a run a change cut short.
void NoteRunEnded(int run, int code, std::chrono::steady_clock::duration taken);

}  // namespace vortan
