// Reads any text as a one-file script and its tokens to the end. A token the tokenizer
// refuses (an open string, a bad number, an unclosed remark) ends the run with an error
// report, which is fine; a crash, a hang or a memory fault is not.
#include <cstddef>
#include <cstdint>

#include "base/exit.h"
#include "builtins/libraries.h"
#include "fuzz_support.h"
#include "interp/interpreter.h"
#include "interp/tokens.h"

namespace {

constexpr const char* kScriptName = "tokens.anx";

void ReadAllTokens(vortan::ScriptInterpreter& interpreter) {
  interpreter.JumpTo(1, 1);
  do {
    interpreter.NextToken();
  } while (interpreter.Token != vortan::kTokEnd && interpreter.Token != vortan::kTokError);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vortan::fuzz::SilenceConsole();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vortan::fuzz::WorkDirectoryVisit visit;
  vortan::fuzz::WriteInputFile(kScriptName, data, size);
  vortan::ScriptInterpreter interpreter(vortan::MathStringCommands());
  try {
    interpreter.LoadFile(kScriptName);
    ReadAllTokens(interpreter);
  } catch (const vortan::ProgramExit&) {
    // The script was refused with an error report.
  }
  return 0;
}
