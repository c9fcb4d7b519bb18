#include "app/program.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "anim3d/graphics.h"
#include "anim3d/interpreter3d.h"
#include "anim3d/projection.h"
#include "anim3d/recorder.h"
#include "anim3d/snapshot.h"
#include "app/command_line.h"
#include "app/key_wait.h"
#include "app/usage.h"
#include "base/exit.h"
#include "interp/textfile.h"

namespace vortan {

namespace {

// Hooks run newest first, so installing this one before the graphics start-up makes it run
// after graphics is closed: the script's files and the console are the last things settled,
// and anything written while graphics shuts down still reaches them.
void InstallFileHook() {
  AddExitHook([] {
    TextFile::CloseAll();
    std::fflush(stdout);
  });
}

void StartModules(const GraphicsSettings& graphics) {
  InitProjection();
  InstallStopSignals();
  InstallFileHook();
  GraphicsStartup(graphics);
}

CommandLine ExamineCommandLine(const std::vector<std::string>& parameters) {
  CommandLine commandLine = ReadCommandLine(parameters);
  switch (commandLine.outcome) {
    case CommandLine::Outcome::kRunScript:
      break;
    case CommandLine::Outcome::kHelp:
      ShowHelp();
    case CommandLine::Outcome::kVersion:
      ShowVersion();
    case CommandLine::Outcome::kUsage:
    case CommandLine::Outcome::kParameterError:
      ShowUsage(commandLine.outcome == CommandLine::Outcome::kParameterError);
  }
  return commandLine;
}

// Pictures are written by exit hooks, installed after the last graphics start-up so that
// they run before graphics is closed and whatever way the program ends.
void StartPictureFiles(const RunOptions& options, bool& writeFailed) {
  const auto failureOf = [&writeFailed](const std::string& fileName) {
    return [&writeFailed, fileName](const std::string& reason) {
      std::fprintf(stderr, "vortan: cannot write %s: %s\n", fileName.c_str(), reason.c_str());
      writeFailed = true;
    };
  };
  if (!options.snapshotFile.empty()) {
    SnapshotAtExit(options.snapshotFile, failureOf(options.snapshotFile));
  }
  if (!options.recordFile.empty()) {
    RecordScreen(options.recordFile, options.graphics.fps, failureOf(options.recordFile));
  }
}

// An error in the script ends the program from inside the interpreter and never returns here.
void RunScript(const std::string& fileName, bool waitForKey) {
  auto interpreter = std::make_unique<Interpreter3D>();
  interpreter->LoadFile(fileName);
  interpreter->RunProcedure("MAIN");
  // A signal that came during the last statements ends the run as one that came earlier.
  PollStopSignals();
  if (waitForKey) WaitForKey();
}

}  // namespace

// The graphics settings are needed before the command line is read, so the command line is
// looked over for them first; option files are only read with the command line, and when
// they change the settings graphics starts again with the new ones.
int RunProgram(int argc, char** argv) {
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  bool writeFailed = false;
  const int code = RunGuarded([&parameters, &writeFailed] {
    const GraphicsSettings startSettings = PrescanGraphicsSettings(parameters);
    StartModules(startSettings);
    const CommandLine commandLine = ExamineCommandLine(parameters);
    const RunOptions& options = commandLine.options;
    if (options.graphics != startSettings) GraphicsStartup(options.graphics);
    StartPictureFiles(options, writeFailed);
    RunScript(commandLine.fileName, options.waitForKey);
    Terminate(0);
  });
  // A picture that was asked for and not written is a failure, even when the script ran well.
  return code == 0 && writeFailed ? 1 : code;
}

}  // namespace vortan
