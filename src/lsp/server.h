// "vortan --lsp": a language server for scripts on a pair of streams (JSON-RPC messages,
// framed as base/message_framing.h says). It checks every open script as it changes and publishes the
// findings, and answers hover, completion, definition, references, rename, document symbols
// and folding ranges from what the checker reads of the script.
#pragma once

#include <cstdio>

namespace vortan {

// Serves until the exit notification or the end of the input; the exit code: 0 after a
// shutdown request, 1 otherwise.
int ServeLanguage(std::FILE* in, std::FILE* out);

}  // namespace vortan
