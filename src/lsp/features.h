// The answers to the editor's questions about one open script, each in its own file. Each
// takes the request's params and gives its result as the protocol shapes it.
#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/builtins.h"
#include "lsp/documents.h"

namespace vortan {

// A request that cannot be answered, with the protocol's error code.
struct RequestError : std::runtime_error {
  RequestError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
  int code;
};

inline constexpr int kInvalidParams = -32602;

struct Question {
  const Document& document;
  const BuiltinCatalogue& builtins;
  const nlohmann::json& params;
};

// textDocument/publishDiagnostics params: the checker's findings.
nlohmann::json DiagnosticsOf(const Document& document);

nlohmann::json Hover(const Question& question);
nlohmann::json Completion(const Question& question);
nlohmann::json Definition(const Question& question);
nlohmann::json References(const Question& question);
nlohmann::json Rename(const Question& question);
nlohmann::json DocumentSymbols(const Question& question);
nlohmann::json FoldingRanges(const Question& question);
nlohmann::json Formatting(const Question& question);

}  // namespace vortan
