#include "app/watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "anim3d/projection.h"
#include "app/file_watch.h"
#include "app/run_keys.h"
#include "app/watch_notes.h"
#include "base/diagnostic.h"
#include "base/exit.h"
#include "base/printable.h"
#include "base/script_files.h"
#include "base/terminal_mode.h"
#include "base/textfile.h"
#include "builtins/libraries.h"
#include "command/contract.h"
#include "screen/graphics.h"
#include "screen/recorder.h"
#include "screen/snapshot.h"

namespace vortan {

namespace {

// A run ended this way ends the program too: a stop signal, a closed window, a console
// nobody reads (each is 128 + a signal's number).
bool EndsTheProgram(int code) { return code > 128 && code < 128 + NSIG; }

// The directory the program started in, where every run starts (a script's chdir moves the
// program's own current directory when there is no sandbox).
class StartDirectory {
 public:
  StartDirectory() : descriptor_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~StartDirectory() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  StartDirectory(const StartDirectory&) = delete;
  StartDirectory& operator=(const StartDirectory&) = delete;

  void GoBack() const {
    if (descriptor_ >= 0 && fchdir(descriptor_) != 0) {
      std::perror("vortan: --watch: cannot return to the starting directory");
    }
  }

 private:
  int descriptor_;
};

void ReportWriteFailure(const std::string& fileName, const std::string& reason) {
  std::fprintf(stderr, "vortan: cannot write %s: %s\n", Printable(fileName).c_str(),
               Printable(reason).c_str());
}

WriteFailure FailureOf(const std::string& fileName) {
  return [fileName](const std::string& reason) { ReportWriteFailure(fileName, reason); };
}

// What the last run came to, for the window's title.
struct RunOutcome {
  int code = 0;
  bool loaded = false;
  std::string headline;  // the first error's report line, empty when none
  std::chrono::steady_clock::duration taken{};
};

// An object file is named from the starting directory when it lies inside it.
std::string ShownName(const std::string& path, const std::string& startPath) {
  const std::string prefix = startPath + "/";
  const bool inside = !startPath.empty() && path.size() > prefix.size() &&
                      path.compare(0, prefix.size(), prefix) == 0;
  return inside ? path.substr(prefix.size()) : path;
}

std::string OutcomeTitle(const std::string& scriptFile, const RunOutcome& outcome) {
  if (!outcome.headline.empty()) return outcome.headline + " - Vortan";
  if (outcome.code != 0) return scriptFile + " - ended with exit code " + std::to_string(outcome.code);
  return scriptFile + " - watching for changes";
}

// Everything a run may have changed goes back to how the first run found it.
void StartAfresh(const StartDirectory& start, const WatchedRun& watched) {
  start.GoBack();
  TextFile::StartAfresh();
  StartCallContractAfresh();
  StartLibrariesAfresh();
  PerspectiveOn = false;
  RestartGraphics();
  InstallRunKeyboard();  // no key read half by the last run is left over
  TakeRestartRequest();  // a change signalled as the last run ended is seen by this one
  if (watched.prepare) watched.prepare();
}

RunOutcome RunOnce(const WatchedRun& watched, FileWatch& files, const std::string& startPath) {
  RunOutcome outcome;
  const RunOptions& options = *watched.options;
  std::unique_ptr<ScreenSnapshot> snapshot;
  if (!options.snapshotFile.empty()) {
    snapshot = std::make_unique<ScreenSnapshot>(options.snapshotPath, FailureOf(options.snapshotFile));
  }
  std::unique_ptr<ScreenRecording> recording;
  if (!options.recordFile.empty()) {
    recording = std::make_unique<ScreenRecording>(options.recordPath, options.graphics.fps,
                                                  FailureOf(options.recordFile));
  }
  ObserveObjectLoads([&files, &startPath](const std::string& path) {
    files.Add(path, ShownName(path, startPath));
  });
  ObserveDiagnostics([&outcome](const Diagnostic& d) {
    if (d.severity == Severity::kError && outcome.headline.empty()) {
      outcome.headline = DiagnosticHeadline(d);
    }
  });
  files.SignalChanges(true);
  const auto started = std::chrono::steady_clock::now();
  outcome.code = RunCaught([&watched, &outcome] { watched.run(outcome.loaded); });
  outcome.taken = std::chrono::steady_clock::now() - started;
  // From here on a change is only noted: the events say so once the pictures are written.
  files.SignalChanges(false);
  UseLineTerminal();  // what is typed between runs is echoed as usual
  ObserveDiagnostics({});
  ObserveObjectLoads({});
  const bool keep = outcome.loaded && outcome.code != kRestartRunCode;
  // A restart asked for just before signalling stopped must not cut the pictures short; a
  // stop signal while they are written ends the program once they are done with.
  TakeRestartRequest();
  const int afterwards = RunCaught([&recording, &snapshot, keep] {
    if (recording) recording->Finish(keep);
    if (keep && snapshot) snapshot->Write();
    // Whoever sees the run's last words on the console finds its files and pictures complete.
    TextFile::CloseAll();
  });
  if (EndsTheProgram(afterwards)) outcome.code = afterwards;
  return outcome;
}

}  // namespace

void RunWatching(const WatchedRun& watched) {
  InstallRestartSignal();
  const StartDirectory start;
  const std::string startPath = ScriptCurrentDirectory();
  std::string changedFile;
  for (int run = 1;; ++run) {
    if (run > 1) {
      StartAfresh(start, watched);
      NoteRunStarts(run, changedFile);
    }
    // Made anew for every run: an editor's save may have replaced the files watched before.
    auto files = std::make_unique<FileWatch>();
    if (run == 1 && !files->Usable()) {
      std::perror("vortan: --watch: cannot watch files for changes");
    }
    files->Add(watched.scriptFile, watched.scriptFile);
    const RunOutcome outcome = RunOnce(watched, *files, startPath);
    TextFile::FlushAll();
    NoteRunEnded(run, outcome.code, outcome.taken);
    if (EndsTheProgram(outcome.code)) Terminate(outcome.code);
    changedFile = files->TakeChange();
    const bool changed = !changedFile.empty() || outcome.code == kRestartRunCode;
    if (outcome.code == kRestartRunCode) {
      ShowWindowTitle(watched.scriptFile + " - changed, running again");
    } else {
      ShowWindowTitle(OutcomeTitle(watched.scriptFile, outcome));
    }
    const int waitCode = RunCaught([&files, &changedFile, changed] {
      if (changed) {
        files->AwaitQuiet();
      } else {
        changedFile = files->AwaitChange(GraphicsIdle);
      }
    });
    if (waitCode != 0) Terminate(waitCode);
  }
}

}  // namespace vortan
