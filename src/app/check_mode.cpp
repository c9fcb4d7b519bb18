#include "app/check_mode.h"

#include <algorithm>
#include <cstdio>

#include "app/command_line.h"
#include "app/long_options.h"
#include "app/usage.h"
#include "base/printable.h"
#include "check/check.h"

namespace vortan {

namespace {
constexpr const char* kCheckOption = "--check";
constexpr int kCleanExitCode = 0;
constexpr int kFindingsExitCode = 1;
}  // namespace

bool IsCheckRequest(const std::vector<std::string>& parameters) {
  return std::find(parameters.begin(), parameters.end(), kCheckOption) != parameters.end();
}

// Script names are taken as a run takes them: ".anx" is added to a name without a dot. The
// long options of a run mean nothing here and are passed over.
int CheckScripts(const std::vector<std::string>& parameters) {
  bool clean = true;
  bool anyScript = false;
  for (const std::string& parameter : parameters) {
    if (IsLongOption(parameter)) continue;
    anyScript = true;
    for (const Diagnostic& finding : CheckScript(ScriptFileName(parameter))) {
      PrintDiagnostic(finding);
      clean = false;
    }
  }
  if (!anyScript) ShowUsage(true);
  return clean ? kCleanExitCode : kFindingsExitCode;
}

void WarnAboutScript(const std::string& fileName) {
  for (Diagnostic finding : CheckScriptBeforeRun(fileName)) {
    finding.severity = Severity::kWarning;
    PrintDiagnostic(finding);
  }
}

bool RefuseFaultyScript(const std::string& fileName) {
  const std::vector<Diagnostic> findings = CheckScriptBeforeRun(fileName);
  for (const Diagnostic& finding : findings) PrintDiagnostic(finding);
  if (findings.empty()) return false;
  std::fprintf(stderr, "vortan: %s was not run (--strict)\n", Printable(fileName).c_str());
  return true;
}

}  // namespace vortan
