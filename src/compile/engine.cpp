#include "compile/engine.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "compile/compiled_path.h"

namespace vortan {

std::optional<EngineMode> EngineModeNamed(std::string_view name) {
  if (name == "walker") return EngineMode::kWalker;
  if (name == "compiled") return EngineMode::kCompiled;
  if (name == "eager") return EngineMode::kEager;
  return std::nullopt;
}

EngineMode EngineModeFromEnvironment() {
  const char* value = std::getenv("VORTAN_ENGINE");
  if (!value || !*value) return EngineMode::kCompiled;
  if (auto mode = EngineModeNamed(value)) return *mode;
  std::fprintf(stderr, "vortan: VORTAN_ENGINE=%s is none of walker, compiled, eager: the walker runs\n", value);
  return EngineMode::kWalker;
}

void UseEngine(ScriptInterpreter& interp, EngineMode mode) {
  if (mode == EngineMode::kWalker) return;
  const int firstCompiledRun = mode == EngineMode::kEager ? 1 : 2;
  interp.Accelerate(std::make_unique<CompiledPath>(interp, firstCompiledRun));
}

}  // namespace vortan
