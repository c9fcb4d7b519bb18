// The scripts open in the editor, by URI: their text as the editor holds it (full-text sync)
// and what the checker reads of that text, read again at every change.
#pragma once

#include <map>
#include <string>

#include "check/check.h"

namespace vortan {

struct Document {
  std::string uri;
  std::string path;  // the file the URI names, for the checker's messages and object files
  int version = 0;
  std::string text;
  ScriptFacts facts;
};

class DocumentStore {
 public:
  // Opens or replaces the document and checks its text.
  const Document& Put(const std::string& uri, int version, std::string text);
  void Close(const std::string& uri);
  // nullptr when the URI is not open.
  const Document* Find(const std::string& uri) const;

 private:
  std::map<std::string, Document> documents_;
};

// The local path a "file:" URI names, its %XX escapes decoded; any other URI as it is.
std::string PathOfUri(const std::string& uri);

}  // namespace vortan
