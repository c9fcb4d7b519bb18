#include "app/program.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "anim3d/graphics.h"
#include "anim3d/interpreter3d.h"
#include "anim3d/projection.h"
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

void StartModules() {
  InitProjection();
  InstallStopSignals();
  InstallFileHook();
  GraphicsStartup();
}

std::string FileNameFromCommandLine(int argc, char** argv) {
  CommandLine commandLine = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (commandLine.outcome != CommandLine::Outcome::kRunScript)
    ShowUsage(commandLine.outcome == CommandLine::Outcome::kParameterError);
  return commandLine.fileName;
}

// An error in the script ends the program from inside the interpreter and never returns here.
void RunScript(const std::string& fileName) {
  auto interpreter = std::make_unique<Interpreter3D>();
  interpreter->LoadFile(fileName);
  interpreter->RunProcedure("MAIN");
  WaitForKey();
}

}  // namespace

int RunProgram(int argc, char** argv) {
  return RunGuarded([argc, argv] {
    StartModules();
    RunScript(FileNameFromCommandLine(argc, argv));
    Terminate(0);
  });
}

}  // namespace vortan
