/*
 * Recognises a request for the language server and hands the editor standard input and output.
 */
#include "app/lsp_mode.h"

#include <algorithm>
#include <cstdio>

#include "lsp/server.h"

namespace vortan {

namespace {
constexpr const char* kLanguageServerOption = "--lsp";
}  // namespace

bool IsLanguageServerRequest(const std::vector<std::string>& parameters) {
  // An exact match anywhere among the parameters counts, so "--lsp=1" does not.
  return std::find(parameters.begin(), parameters.end(), kLanguageServerOption) != parameters.end();
}

int ServeEditor() { return ServeLanguage(stdin, stdout); }

}  // namespace vortan
