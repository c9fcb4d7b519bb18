// --watch: the script runs again whenever it or a .M3D file it loaded (or looked for and did
// not find) changes on disk (see file_watch.h). A change during a run ends that run and starts
// the next; standard error tells the runs apart (watch_notes.h). Every run starts afresh: a new
// interpreter, the screen cleared, no file of the last run open, the script's current
// directory and the libraries' state as at the start. A window stays open between runs, and
// its title says how the last one ended; the pictures of --snapshot and --record are written
// after each run that loaded the script. A stop signal (Ctrl-C) or closing the window ends
// the program with its usual exit code.
#pragma once

#include <functional>
#include <string>

#include "app/long_options.h"

namespace vortan {

struct WatchedRun {
  std::string scriptFile;
  const RunOptions* options = nullptr;
  // Makes what the run needs that the program set up before (the sandbox) new again.
  std::function<void()> prepare;
  // One run: loads the script (and then sets loaded) and runs it; ends through Terminate on
  // an error, or returns.
  std::function<void(bool& loaded)> run;
};

[[noreturn]] void RunWatching(const WatchedRun& watched);

}  // namespace vortan
