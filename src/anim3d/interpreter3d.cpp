#include "anim3d/interpreter3d.h"

#include "anim3d/object3d.h"
#include "builtins/libraries.h"
#include "screen/graphics.h"

namespace vortan {

Interpreter3D* CurrentInterpreter = nullptr;

Interpreter3D::Interpreter3D() : ScriptInterpreter(MathStringCommands()) { CurrentInterpreter = this; }

Interpreter3D::~Interpreter3D() {
  if (CurrentInterpreter == this) CurrentInterpreter = nullptr;
}

// The report goes to the text screen, so graphics must be closed before it is printed.
void Interpreter3D::ReportError(std::string_view message) {
  if (!ErrorFlag) NoteFaultBeforeReport(message);  // the window still shows the run
  if (!keepGraphics_) CloseGraph();
  ScriptInterpreter::ReportError(message);
}

void Interpreter3D::Idle() { GraphicsIdle(); }

std::vector<std::span<const CommandSpec>> AllCommandTables() {
  return {MathStringCommands(), DirDateCommands(), KeyCommands(), Object3DCommands()};
}

// The first table is the interpreter's own, given to it at construction.
void Interpreter3D::RegisterExtensions() {
  const auto tables = AllCommandTables();
  for (size_t t = 1; t < tables.size(); ++t) RegisterCommands(*this, tables[t]);
}

}  // namespace vortan
