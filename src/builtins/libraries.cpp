// Registration lives apart from the command tables so that the tables can be used without the
// interpreter.
#include "builtins/libraries.h"

namespace vortan {

void RegisterMathStringCommands(ScriptInterpreter& interp) {
  RegisterCommands(interp, MathStringCommands());
}

void RegisterDirDateCommands(ScriptInterpreter& interp) {
  RegisterCommands(interp, DirDateCommands());
}

}  // namespace vortan
