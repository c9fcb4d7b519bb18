#include "check/check.h"

#include <algorithm>
#include <filesystem>

#include "check/rules.h"
#include "tables/keyed_table.h"

namespace vortan {

namespace {

std::vector<Diagnostic> CheckScriptText(const ScriptText& script) {
  const Catalogue catalogue(script);
  const Declarations declarations = FindDeclarations(script);
  const CheckInput input{script, catalogue, declarations};
  std::vector<Diagnostic> findings = script.findings;
  findings.insert(findings.end(), declarations.faults.begin(), declarations.faults.end());
  CheckRoutines(input, findings);
  CheckBlocks(input, findings);
  CheckNames(input, findings);
  CheckCalls(input, findings);
  std::stable_sort(findings.begin(), findings.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return findings;
}

}  // namespace

std::vector<Diagnostic> CheckScript(const std::string& path) {
  ScriptText script;
  switch (ReadScript(path, script)) {
    case ScriptReading::kRead: return CheckScriptText(script);
    case ScriptReading::kUnreadable: return {Finding(script, 0, 0, "the script cannot be read")};
    case ScriptReading::kTooLong:
      return {Finding(script, 0, 0, "the script has more lines than a script may hold (" +
                                        std::to_string(kTableCapacityLimit) + ")")};
  }
  return {};
}

std::vector<Diagnostic> CheckScriptBeforeRun(const std::string& path) {
  // A pipe or a device gives its text once, and the run must have it.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};
  ScriptText script;
  if (ReadScript(path, script) != ScriptReading::kRead) return {};
  return CheckScriptText(script);
}

}  // namespace vortan
