#include "check/check.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "check/rules.h"
#include "tables/keyed_table.h"

namespace vortan {

namespace {

std::vector<Diagnostic> FindingsOf(const ScriptText& script, const Declarations& declarations,
                                   std::vector<BlockSpan>* blocks = nullptr) {
  const Catalogue catalogue(script);
  const CheckInput input{script, catalogue, declarations};
  // Starts from the reading's own findings, so a fault in the text sorts among the others by its
  // place.
  std::vector<Diagnostic> findings = script.findings;
  findings.insert(findings.end(), declarations.faults.begin(), declarations.faults.end());
  CheckRoutines(input, findings);
  CheckBlocks(input, findings, blocks);
  CheckNames(input, findings);
  CheckCalls(input, findings);
  // A statement's fault is told once: a line that has a finding already keeps only that one.
  std::vector<Diagnostic> statements;
  CheckStatements(input, statements);
  std::set<int> lines;
  for (const Diagnostic& d : findings) lines.insert(d.line);
  for (Diagnostic& d : statements) {
    // insert tells whether the line was new, so of two statement findings on an otherwise clean
    // line only the first is kept.
    if (lines.insert(d.line).second) findings.push_back(std::move(d));
  }
  std::stable_sort(findings.begin(), findings.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return findings;
}

std::vector<Diagnostic> CheckScriptText(const ScriptText& script) {
  return FindingsOf(script, FindDeclarations(script));
}

std::vector<Diagnostic> UnreadFindings(const ScriptText& script, ScriptReading reading) {
  if (reading == ScriptReading::kUnreadable) return {Finding(script, 0, 0, "the script cannot be read")};
  return {Finding(script, 0, 0, "the script has more lines than a script may hold (" +
                                    std::to_string(kTableCapacityLimit) + ")")};
}

}  // namespace

std::vector<Diagnostic> CheckScript(const std::string& path) {
  ScriptText script;
  const ScriptReading reading = ReadScript(path, script);
  if (reading != ScriptReading::kRead) return UnreadFindings(script, reading);
  return CheckScriptText(script);
}

ScriptFacts CheckScriptText(const std::string& file, std::string_view text) {
  ScriptFacts facts;
  const ScriptReading reading = ReadScriptText(file, text, facts.script);
  if (reading != ScriptReading::kRead) {
    facts.findings = UnreadFindings(facts.script, reading);
    // The tool gets no tokens or lines from a text that failed; only the file name is kept, so the
    // finding can still be placed.
    facts.script = ScriptText{};  // a text too long is not looked at further
    facts.script.file = file;
    return facts;
  }
  facts.declarations = FindDeclarations(facts.script);
  facts.findings = FindingsOf(facts.script, facts.declarations, &facts.blocks);
  return facts;
}

std::vector<Diagnostic> CheckScriptBeforeRun(const std::string& path) {
  // A pipe or a device gives its text once, and the run must have it.
  std::error_code error;
  // A failed status query also counts as not a regular file, so the run goes ahead without a
  // check.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  ScriptText script;
  if (ReadScript(path, script) != ScriptReading::kRead) return {};
  return CheckScriptText(script);
}

}  // namespace vortan
