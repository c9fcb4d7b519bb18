// The script checker: reads a script without running it and reports what is certainly wrong
// with it (blocks left open, faults in the text, routines defined twice or missing, calls with
// the wrong number of arguments, names declared nowhere, object files that are not there).
// It never guesses: a script that runs as its writer meant gets no report.
#pragma once

#include <string>
#include <vector>

#include "base/diagnostic.h"
#include "check/declarations.h"
#include "check/rules.h"
#include "check/script_text.h"

namespace vortan {

// The findings, in the order of their places in the file, each an error; a script that cannot
// be read, or is longer than a script may be, has that one finding.
std::vector<Diagnostic> CheckScript(const std::string& path);

// The same for a script about to run: nothing for a script that cannot be read or is too
// long, which loading reports itself, and nothing for one that is not a regular file (a
// pipe gives its text only once, to the run).
std::vector<Diagnostic> CheckScriptBeforeRun(const std::string& path);

// What the checker reads of a script, with its findings: for a tool that looks at a script
// being edited (the language server).
struct ScriptFacts {
  ScriptText script;
  Declarations declarations;
  std::vector<BlockSpan> blocks;  // the blocks that are closed
  std::vector<Diagnostic> findings;  // as CheckScript gives them
};

// Checks a text in memory as CheckScript checks the file named file with that text.
ScriptFacts CheckScriptText(const std::string& file, std::string_view text);

}  // namespace vortan
