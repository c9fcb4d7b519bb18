// "vortan --format FILE...": the scripts are laid out anew in place; with --check as well,
// nothing is written and the scripts that would change are named.
#pragma once

#include <string>
#include <vector>

namespace vortan {

// Whether the parameters ask for formatting instead of a run (or a check).
bool IsFormatRequest(const std::vector<std::string>& parameters);

// Formats (or, with --check, judges) every named script, reporting on standard error; the
// exit code: 0 when every script is (or already was) laid out, 1 when any would change
// under --check, could not be read or written, or has blocks that cannot be followed.
// Without a script name, the usage screen.
int FormatScripts(const std::vector<std::string>& parameters);

}  // namespace vortan
