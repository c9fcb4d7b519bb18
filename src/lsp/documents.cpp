/*
 * Keeps each open script by URI with its path, text, version and the checker's findings, checking
 * the whole text again on every Put. It also turns a file URI into a local path.
 */
#include "lsp/documents.h"

#include <string_view>

namespace vortan {

namespace {

constexpr std::string_view kFileScheme = "file://";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string DecodeEscapes(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // "%" needs two more characters, both hex digits; "%41" becomes "A", while "%4G" is copied as
    // it is.
    const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low < 0) {
      out.push_back(text[i]);
      continue;
    }
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

}  // namespace

std::string PathOfUri(const std::string& uri) {
  if (!uri.starts_with(kFileScheme)) return uri;
  std::string_view rest = std::string_view(uri).substr(kFileScheme.size());
  const size_t slash = rest.find('/');  // past the host, which is empty or "localhost"
  return slash == std::string_view::npos ? uri : DecodeEscapes(rest.substr(slash));
}

const Document& DocumentStore::Put(const std::string& uri, int version, std::string text) {
  // Creates the entry or reuses it, so a reopened or changed URI replaces its old text and
  // findings. The reference stays valid until Close erases the entry.
  Document& document = documents_[uri];
  document.uri = uri;
  document.path = PathOfUri(uri);
  document.version = version;
  document.text = std::move(text);
  document.facts = CheckScriptText(document.path, document.text);
  return document;
}

void DocumentStore::Close(const std::string& uri) { documents_.erase(uri); }

const Document* DocumentStore::Find(const std::string& uri) const {
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

}  // namespace vortan
