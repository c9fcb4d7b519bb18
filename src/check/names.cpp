/*
 * Reports every word that names nothing the place can see: not a declaration or label, not a
 * callable routine, and not a variable visible to the token's routine. Each routine and name is
 * reported once, at its first use.
 */
#include <set>
#include <utility>

#include "check/rules.h"
#include "interp/tokens.h"

namespace vortan {

void CheckNames(const CheckInput& input, std::vector<Diagnostic>& findings) {
  const ScriptText& script = input.script;
  std::set<std::pair<int, std::string>> reported;  // once per routine and name
  for (size_t i = 0; i < script.tokens.size(); ++i) {
    const CheckToken& t = script.tokens[i];
    // Tokens marked as naming something (declarations, headers, labels) are skipped.
    if (t.code != kTokUnknown || input.declarations.naming[i]) continue;
    const std::string name = SignificantName(t.text);
    if (input.catalogue.IsCallable(name) || IsVisibleVariable(input.declarations, t.routine, name)) continue;
    // A set insert that fails means this routine already has a finding for the name.
    if (!reported.emplace(t.routine, name).second) continue;
    std::vector<std::string> notes;
    if (t.text.find_first_of("=<>") != std::string::npos)
      notes.push_back("a name and an operator written without a blank between them read as one word");
    findings.push_back(Finding(script, t.line, t.column, "'" + std::string(t.text) + "' is declared nowhere", notes));
  }
}

}  // namespace vortan
