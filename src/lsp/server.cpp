/*
 * Builds the builtin catalogue once, then passes each framed message body to the dispatcher. This
 * stops when the input runs out or Handle returns false.
 */
#include "lsp/server.h"

#include "lsp/dispatch.h"
#include "base/message_framing.h"

namespace vortan {

int ServeLanguage(std::FILE* in, std::FILE* out) {
  const BuiltinCatalogue builtins(ReadBuiltinDocs(CompiledBuiltinSection()));
  Dispatcher dispatcher(out, builtins);
  MessageReader reader(in);
  while (const std::optional<std::string> body = reader.Next()) {
    if (!dispatcher.Handle(*body)) break;
  }
  return dispatcher.ExitCode();
}

}  // namespace vortan
