// Lists the words a script may use as the program knows them, one a line: "keyword WORD"
// for each reserved word and "builtin NAME" for each built-in command and system procedure.
// The editor tests check the syntax files against this list, so a built-in added to the
// program and missing from them is noticed.
#include <cstdio>

#include "anim3d/interpreter3d.h"

int main() {
  vortan::Interpreter3D interpreter;
  interpreter.RegisterExtensions();  // the commands a run adds when it loads a script
  interpreter.keywords.FullScan([](const vortan::KeywordRecord& k) {
    std::printf("keyword %s\n", k.keyword.Str().c_str());
  });
  interpreter.routines.FullScan([](const vortan::RoutineRecord& r) {
    if (r.routineKind == vortan::kBuiltinCommand || r.routineKind == vortan::kSystemProc) {
      std::printf("builtin %s\n", r.routineName.Str().c_str());
    }
  });
  return 0;
}
