#include "app/program.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anim3d/interpreter3d.h"
#include "anim3d/projection.h"
#include "app/check_mode.h"
#include "app/debug_mode.h"
#include "app/command_line.h"
#include "app/format_mode.h"
#include "app/key_wait.h"
#include "app/lsp_mode.h"
#include "app/picture_files.h"
#include "app/run_keys.h"
#include "app/same_file.h"
#include "app/usage.h"
#include "app/watch.h"
#include "base/exit.h"
#include "base/printable.h"
#include "base/script_files.h"
#include "base/stack_room.h"
#include "base/textfile.h"
#include "compile/engine.h"
#include "screen/graphics.h"
#include "screen/recorder.h"
#include "screen/recording_formats.h"
#include "screen/snapshot.h"

namespace vortan {

namespace {

// Like a command line that is not acceptable: a picture refused before the run, and output
// that could not be written (a picture, the console).
constexpr int kPictureRefusedExitCode = 1;
constexpr int kOutputLostExitCode = 1;
// As --check ends when it finds something: the script was not run.
constexpr int kStrictRefusalExitCode = 1;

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
  if (!commandLine.complaint.empty()) {
    std::fprintf(stderr, "vortan: %s\n", Printable(commandLine.complaint).c_str());
  }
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

// The folder of the script file as named on the command line.
std::string ScriptFolder(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : fileName.substr(0, slash);
}

// A sandbox directory that cannot be opened is a bad option: the reason on standard error,
// then the usage screen, before anything runs.
void StartSandbox(const CommandLine& commandLine) {
  const RunOptions& options = commandLine.options;
  if (!options.sandbox) return;
  const bool scriptFolder = options.sandboxDirectory.empty();
  const std::string directory =
      scriptFolder ? ScriptFolder(commandLine.fileName) : options.sandboxDirectory;
  int error = 0;
  std::unique_ptr<Sandbox> sandbox = Sandbox::Open(directory, error);
  if (sandbox == nullptr) {
    std::fprintf(stderr, "vortan: --sandbox: cannot use %s %s: %s\n",
                 scriptFolder ? "the script's folder" : "directory", Printable(directory).c_str(),
                 std::strerror(error));
    ShowUsage(true);
  }
  InstallSandbox(std::move(sandbox));
}

void ReportWriteFailure(const std::string& fileName, const std::string& reason) {
  std::fprintf(stderr, "vortan: cannot write %s: %s\n", Printable(fileName).c_str(),
               Printable(reason).c_str());
}

// A picture written onto the script would destroy it, whether the name is the script's own,
// another spelling of it or a link to it. Nothing has been opened yet when this ends the run.
void RefusePicturesOverScript(const RunOptions& options, const std::string& scriptFile) {
  for (const std::string* picture : {&options.snapshotFile, &options.recordFile}) {
    if (picture->empty() || !NameTheSameFile(*picture, scriptFile)) continue;
    ReportWriteFailure(*picture, "it is the script " + scriptFile);
    Terminate(kPictureRefusedExitCode);
  }
}

// A device or a pipe (/dev/null, /dev/stdout) is written directly, whatever its name.
bool IsDevice(const std::string& fileName) {
  struct stat status {};
  return stat(fileName.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
         !S_ISDIR(status.st_mode);
}

// A picture's format follows from its name, and a name that asks for none would give a file
// that other programs open as the wrong kind, so it is refused before anything runs.
void RefuseMisnamedPictures(const RunOptions& options) {
  std::string snapshotWhy;
  std::string recordWhy;
  const bool snapshotRefused = !options.snapshotFile.empty() &&
                               !SnapshotFormatOf(options.snapshotFile, snapshotWhy) &&
                               !IsDevice(options.snapshotFile);
  const bool recordRefused = !options.recordFile.empty() &&
                             !RecordingFormatOf(options.recordFile, recordWhy) &&
                             !IsDevice(options.recordFile);
  if (snapshotRefused) ReportWriteFailure(options.snapshotFile, snapshotWhy);
  if (recordRefused) ReportWriteFailure(options.recordFile, recordWhy);
  if (snapshotRefused || recordRefused) Terminate(kPictureRefusedExitCode);
}

// Pictures are written by exit hooks, installed after the last graphics start-up so that
// they run before graphics is closed and whatever way the program ends. A picture shows what
// the script drew, so one is written only when the script has been loaded: a run that ends
// before (a script that cannot be read or that fails to load) leaves an existing file of the
// picture's name as it was. From then on every end writes it, errors in the script included,
// which leave the screen as it was at the error.
void StartPictureFiles(const RunOptions& options, const bool& scriptLoaded, bool& writeFailed) {
  const auto failureOf = [&writeFailed](const std::string& fileName) {
    return [&writeFailed, fileName](const std::string& reason) {
      ReportWriteFailure(fileName, reason);
      writeFailed = true;
    };
  };
  const auto wanted = [&scriptLoaded] { return scriptLoaded; };
  if (!options.snapshotFile.empty()) {
    SnapshotAtExit(options.snapshotPath, wanted, failureOf(options.snapshotFile));
  }
  if (!options.recordFile.empty()) {
    RecordScreen(options.recordPath, options.graphics.fps, wanted, failureOf(options.recordFile));
  }
}

// An error in the script ends the run from inside the interpreter and never returns here.
// Run after run (--watch) the window stays open, errors included, and no key is awaited.
// A debugged run is read by the token walker alone, which tells the debugger of every statement.
void RunScript(const std::string& fileName, const RunOptions& options, bool& scriptLoaded,
               StatementObserver* debugger = nullptr) {
  if (options.strict) {
    if (RefuseFaultyScript(fileName)) Terminate(kStrictRefusalExitCode);
  } else if (options.warnings) {
    WarnAboutScript(fileName);
  }
  auto interpreter = std::make_unique<Interpreter3D>();
  interpreter->TraceStatements(options.traceStatements);
  interpreter->objectLookup = {ScriptFolderElsewhere(fileName), options.warnings, fileName};
  if (options.watch) interpreter->KeepGraphicsOnError();
  if (debugger) {
    interpreter->Observe(debugger);
  } else {
    UseEngine(*interpreter, EngineModeFromEnvironment());
  }
  interpreter->LoadFile(fileName);
  scriptLoaded = true;
  interpreter->RunProcedure("MAIN");
  // A signal that came during the last statements ends the run as one that came earlier.
  PollStopSignals();
  if (options.waitForKey && !options.watch) WaitForKey();
}

[[noreturn]] void WatchScript(const CommandLine& commandLine) {
  WatchedRun watched;
  watched.scriptFile = commandLine.fileName;
  watched.options = &commandLine.options;
  watched.prepare = [&commandLine] { StartSandbox(commandLine); };
  watched.run = [&commandLine](bool& loaded) {
    RunScript(commandLine.fileName, commandLine.options, loaded);
  };
  RunWatching(watched);
}

// Output that was asked for and not written is a failure, even when the script ran well: a
// picture, or console output lost; console output with no reader left ends the run as the
// broken pipe's signal would.
int ExitCodeAfterOutput(int code, bool pictureFailed) {
  if (code != 0) return code;
  switch (ConsoleOutputOutcome()) {
    case ConsoleOutcome::kReaderGone: return ExitCodeOfSignal(SIGPIPE);
    case ConsoleOutcome::kLost: return kOutputLostExitCode;
    case ConsoleOutcome::kWritten: break;
  }
  return pictureFailed ? kOutputLostExitCode : 0;
}

// The graphics settings are needed before the command line is read, so the command line is
// looked over for them first; option files are only read with the command line, and when
// they change the settings graphics starts again with the new ones. A debugged run does not
// run again on changes (--watch).
int RunScriptProgram(const std::vector<std::string>& parameters, const timespec& startedAt,
                     StatementObserver* debugger) {
  bool writeFailed = false;
  bool scriptLoaded = false;
  const int code = RunGuarded([&parameters, &writeFailed, &scriptLoaded, &startedAt, debugger] {
    const GraphicsSettings startSettings = PrescanGraphicsSettings(parameters);
    StartModules(startSettings);
    CommandLine commandLine = ExamineCommandLine(parameters);
    const RunOptions& options = commandLine.options;
    RefusePicturesOverScript(options, commandLine.fileName);
    RefuseMisnamedPictures(options);
    AnchorPictureFiles(commandLine.options);
    RemoveLeftoverPictures(options, startedAt);
    SetScriptTitle(commandLine.fileName);
    StartSandbox(commandLine);
    if (options.graphics != startSettings) GraphicsStartup(options.graphics);
    InstallRunKeyboard();
    if (options.watch && !debugger) WatchScript(commandLine);
    StartPictureFiles(options, scriptLoaded, writeFailed);
    RunScript(commandLine.fileName, options, scriptLoaded, debugger);
    Terminate(0);
  });
  return ExitCodeAfterOutput(code, writeFailed);
}

}  // namespace

int RunProgram(int argc, char** argv) {
  NoteStackOfThisThread();
  timespec startedAt{};
  clock_gettime(CLOCK_REALTIME, &startedAt);  // the clock that files are stamped by
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  if (IsFormatRequest(parameters)) return RunGuarded([&parameters] { Terminate(FormatScripts(parameters)); });
  if (IsLanguageServerRequest(parameters)) return RunGuarded([] { Terminate(ServeEditor()); });
  if (IsCheckRequest(parameters)) return RunGuarded([&parameters] { Terminate(CheckScripts(parameters)); });
  const ObservedRun debuggedRun = [&startedAt](const std::vector<std::string>& runParameters,
                                               StatementObserver& debugger) {
    return RunScriptProgram(runParameters, startedAt, &debugger);
  };
  if (IsDebugAdapterRequest(parameters)) return ServeDebugAdapter(debuggedRun);
  if (IsTerminalDebugRequest(parameters)) return DebugInTerminal(WithoutDebugOption(parameters), debuggedRun);
  return RunScriptProgram(parameters, startedAt, nullptr);
}

}  // namespace vortan
