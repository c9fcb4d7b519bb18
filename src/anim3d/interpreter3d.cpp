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
  if (!keepGraphics_) CloseGraph();
  ScriptInterpreter::ReportError(message);
}

void Interpreter3D::Idle() { GraphicsIdle(); }

void Interpreter3D::RegisterExtensions() {
  RegisterCommands(*this, DirDateCommands());
  RegisterCommands(*this, KeyCommands());
  RegisterCommands(*this, Object3DCommands());
}

}  // namespace vortan
