#include <algorithm>

#include "lsp/features.h"
#include "lsp/positions.h"

namespace vortan {

namespace {

using nlohmann::json;

constexpr int kErrorSeverity = 1;

// A finding marks the token it was made at; one at a place no token starts marks the rest
// of its line; one without a place, the start of the script.
json RangeOfFinding(const ScriptText& script, const Diagnostic& finding) {
  if (finding.line < 1) return LineRange(1, 1, 1);
  if (const CheckToken* t = TokenStartingAt(script, finding.line, finding.column)) return RangeOfToken(*t);
  const size_t line = static_cast<size_t>(finding.line);
  const int lineEnd = line < script.lines.size() ? static_cast<int>(script.lines[line].size()) + 1 : 1;
  const int column = std::max(finding.column, 1);
  return LineRange(finding.line, column, std::max(lineEnd, column));
}

}  // namespace

json DiagnosticsOf(const Document& document) {
  json diagnostics = json::array();
  for (const Diagnostic& finding : document.facts.findings) {
    std::string message = finding.message;
    for (const std::string& note : finding.notes) message += "\n" + note;
    diagnostics.push_back({{"range", RangeOfFinding(document.facts.script, finding)},
                           {"severity", kErrorSeverity},
                           {"source", "vortan"},
                           {"message", message}});
  }
  return {{"uri", document.uri}, {"version", document.version}, {"diagnostics", diagnostics}};
}

}  // namespace vortan
