// Runs any text as a script, the way the program runs one: graphics started off-screen, the
// script loaded, "MAIN" run on a large stack, and the program's exit path afterwards. Standard
// input is empty. Scripts may loop forever, so each run has a budget of statements and is
// ended once it is spent.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <memory>

#include "anim3d/interpreter3d.h"
#include "anim3d/projection.h"
#include "app/large_stack.h"
#include "base/exit.h"
#include "base/float48.h"
#include "base/textfile.h"
#include "builtins/memory.h"
#include "fuzz_support.h"
#include "screen/graphics.h"

namespace {

constexpr const char* kScriptName = "fuzz.anx";

// The interpreter idles every 1024 statements, so this allows some 16 000 statements: enough
// for every loop of a sensible test script, few enough to keep a run short.
constexpr int kIdleBudget = 16;
constexpr int kOutOfBudget = 250;

// Within the budget and the input size, calls and expressions nest a few ten thousand levels
// at most; a stack smaller than the program's own makes each run's thread cheaper.
constexpr std::size_t kStackBytes = std::size_t{256} << 20;

class BudgetedInterpreter : public vortan::Interpreter3D {
 protected:
  void Idle() override {
    if (++idleCalls_ > kIdleBudget) vortan::Terminate(kOutOfBudget);
    Interpreter3D::Idle();
  }

 private:
  int idleCalls_ = 0;
};

// Two objects for scripts to load, under the names the test scripts use, so that the 3-D
// commands get past "load3dObject".
struct ObjectFile {
  const char* name;
  std::initializer_list<double> records;  // as the file holds them: counts, points, edges
};
const ObjectFile kObjectFiles[] = {
    {"cube.m3d", {8,  -50, -50, -50, 50, -50, -50, 50, 50, -50, -50, 50, -50,
                  -50, -50, 50, 50, -50, 50, 50, 50, 50, -50, 50, 50,
                  12, 1, 2, 2, 3, 3, 4, 4, 1, 5, 6, 6, 7, 7, 8, 8, 5, 1, 5, 2, 6, 3, 7, 4, 8}},
    {"tetra.m3d", {4, 0, 0, 60, 60, 0, -30, -30, 50, -30, -30, -50, -30,
                   6, 1, 2, 1, 3, 1, 4, 2, 3, 3, 4, 4, 2}},
};

void WriteObjectFiles() {
  for (const ObjectFile& object : kObjectFiles) {
    std::ofstream file(object.name, std::ios::binary);
    for (double value : object.records) {
      const vortan::Float48 record = vortan::Float48::FromDouble(value);
      file.write(reinterpret_cast<const char*>(record.bytes), sizeof record.bytes);
    }
  }
}

int RunScript() {
  auto interpreter = std::make_unique<BudgetedInterpreter>();
  try {
    interpreter->LoadFile(kScriptName);
    interpreter->RunProcedure("MAIN");
  } catch (const vortan::ProgramExit& exit) {
    return exit.code;
  }
  return 0;
}

// A failed transfer leaves its code pending for the next file operation, and the next input
// must not inherit it: closing an unassigned file takes the pending code.
void ClearPendingIoResult() {
  vortan::TextFile unassigned;
  unassigned.Close();
}

// What the end of the program does, so that the next input finds the console, the files, the
// script heap and the settings as a fresh run does. (An error report closes graphics, so each
// input starts graphics anew.)
void EndRun() {
  vortan::RunExitHooks();
  vortan::TextFile::CloseAll();
  ClearPendingIoResult();
  vortan::ReleaseAllBlocks();
  vortan::PerspectiveOn = false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vortan::fuzz::SilenceConsole();
  vortan::InitProjection();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vortan::fuzz::WorkDirectoryVisit visit;
  vortan::fuzz::WriteInputFile(kScriptName, data, size);
  WriteObjectFiles();
  vortan::GraphicsStartup({vortan::DeviceChoice::kOffscreen});
  vortan::RunWithLargeStack(RunScript, kStackBytes);
  EndRun();
  return 0;
}
