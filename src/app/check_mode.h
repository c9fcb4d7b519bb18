// "vortan --check FILE...": the scripts are read and checked, not run.
#pragma once

#include <string>
#include <vector>

namespace vortan {

// Whether the parameters ask for checking instead of a run.
bool IsCheckRequest(const std::vector<std::string>& parameters);

// Reports the findings of every named script on standard error; the exit code: 0 when every
// script is clean, 1 otherwise. Without a script name, the usage screen.
int CheckScripts(const std::vector<std::string>& parameters);

// Before a run: the same findings as warnings.
void WarnAboutScript(const std::string& fileName);

// Before a run under --strict: the same findings as errors; true when there was any, and the
// script must not run.
bool RefuseFaultyScript(const std::string& fileName);

}  // namespace vortan
