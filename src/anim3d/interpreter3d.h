// The interpreter the program creates: the script interpreter with a table of loaded 3-D
// objects, the 3-D commands, and an error report that leaves graphics first.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "anim3d/object_loading.h"
#include "interp/interpreter.h"
#include "interp/registry.h"

namespace vortan {

class Object3D;

class Interpreter3D : public ScriptInterpreter {
 public:
  Interpreter3D();
  ~Interpreter3D() override;

  [[noreturn]] void ReportError(std::string_view message) override;
  // The window stays open after an error, to show the next run (--watch); the report goes
  // to the console all the same.
  void KeepGraphicsOnError() { keepGraphics_ = true; }
  void RegisterExtensions() override;

  ObjectTable objects{"OBJ"};
  // Every object ever loaded; the "OBJ" records only point at them. An object pushed out of
  // the table by a later load under the same name stays here until the interpreter goes.
  std::vector<std::unique_ptr<Object3D>> ownedObjects;
  // Where load3dObject looks besides the current directory, and whether it explains failures.
  ObjectLookup objectLookup;

 protected:
  // Keeps a window responsive while a script computes without drawing.
  void Idle() override;

 private:
  bool keepGraphics_ = false;
};

// The one interpreter, for the 3-D command callbacks (they take no parameters).
extern Interpreter3D* CurrentInterpreter;

// The 3-D commands, in the order they are registered.
std::span<const CommandSpec> Object3DCommands();

// Every table of built-in commands the program registers, in registration order: the one
// place that lists them, for the interpreter, the checker and the documentation's index.
std::vector<std::span<const CommandSpec>> AllCommandTables();

}  // namespace vortan
