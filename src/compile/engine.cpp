/*
 * Chooses how scripts run and sets that up on an interpreter. A mode name, given directly or read
 * from VORTAN_ENGINE, selects the plain walker, a reference run that remembers no facts, or a
 * compiled path. Compiled builds after the walker has run code once; eager and stress build at the
 * first meeting and read shapes at once, and stress also hands every third offer back to the
 * walker.
 */
#include "compile/engine.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/printable.h"
#include "compile/compiled_path.h"

namespace vortan {

std::optional<EngineMode> EngineModeNamed(std::string_view name) {
  if (name == "walker") return EngineMode::kWalker;
  if (name == "compiled") return EngineMode::kCompiled;
  if (name == "eager") return EngineMode::kEager;
  if (name == "stress") return EngineMode::kStress;
  if (name == "reference") return EngineMode::kReference;
  return std::nullopt;
}

EngineMode EngineModeFromEnvironment() {
  const char* value = std::getenv("VORTAN_ENGINE");
  // An unset or empty variable picks the compiled path; only a name that matches no mode falls
  // back to the walker.
  if (!value || !*value) return EngineMode::kCompiled;
  if (auto mode = EngineModeNamed(value)) return *mode;
  std::fprintf(stderr, "vortan: VORTAN_ENGINE=%s is none of walker, compiled, eager, stress, reference: the walker runs\n",
               Printable(value).c_str());
  return EngineMode::kWalker;
}

void UseEngine(ScriptInterpreter& interp, EngineMode mode) {
  if (mode == EngineMode::kWalker) return;
  if (mode == EngineMode::kReference) {
    interp.RememberNoFacts();
    return;
  }
  constexpr unsigned kStressDeclines = 3;  // every third offer goes back to the walker
  // Only compiled mode waits one walked run before building (firstCompiledRun 2); eager and stress
  // build when first met (1).
  const int firstCompiledRun = mode == EngineMode::kCompiled ? 2 : 1;
  if (mode != EngineMode::kCompiled) interp.ReadShapesAtOnce();
  if (mode == EngineMode::kStress) {
    interp.Accelerate(std::make_unique<DecliningPath>(interp, firstCompiledRun, kStressDeclines));
  } else {
    interp.Accelerate(std::make_unique<CompiledPath>(interp, firstCompiledRun));
  }
}

}  // namespace vortan
