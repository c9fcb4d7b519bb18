// "vortan --lsp": the language server on standard input and output, for editors.
#pragma once

#include <string>
#include <vector>

namespace vortan {

// Whether the parameters ask for the language server instead of a run.
bool IsLanguageServerRequest(const std::vector<std::string>& parameters);

// Serves an editor on standard input and output until it says exit; the exit code: 0 when
// it asked for a shutdown first, 1 otherwise. Other parameters are passed over.
int ServeEditor();

}  // namespace vortan
