/*
 * Reports every routine name defined more than once, pointing back at its first header, and
 * reports a script with no routine MAIN.
 */
#include <map>

#include "check/rules.h"

namespace vortan {

void CheckRoutines(const CheckInput& input, std::vector<Diagnostic>& findings) {
  const ScriptText& script = input.script;
  std::map<std::string, int> firstHeader;
  for (const RoutineInfo& r : script.routines) {
    if (r.name.empty()) continue;
    // emplace keeps the first header line, so each later duplicate points back at the first one.
    const auto [found, isNew] = firstHeader.emplace(r.name, r.headerLine);
    if (!isNew) {
      findings.push_back(Finding(script, r.headerLine, 1, "the routine " + r.name + " is defined twice",
                                 {"the first " + r.name + " is here: " + PlaceOf(script, found->second),
                                  "calls reach only the last one"}));
    }
  }
  if (!firstHeader.contains("MAIN"))
    findings.push_back(Finding(script, 0, 0, "the script has no routine MAIN, where a run starts"));
}

}  // namespace vortan
