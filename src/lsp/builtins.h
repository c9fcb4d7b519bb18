// The built-in commands and system procedures as the registry enters them (names, parameter
// types, result types), with what the documentation adds (the spelling of the name, the
// names of the parameters, a one-line description), and the reserved words.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "lsp/builtin_docs.h"

namespace vortan {

struct Builtin {
  std::string name;    // as the documentation spells it, else as registered
  std::string result;  // "REAL"; "none" for a command without a result
  std::vector<DocumentedParam> params;
  std::string description;  // empty when the documentation has none
  std::string section;      // of docs/language.md
};

class BuiltinCatalogue {
 public:
  // Reads the registry of a fresh interpreter and the given documentation.
  explicit BuiltinCatalogue(const BuiltinDocs& docs);

  // By the significant upper-cased name; nullptr for anything else.
  const Builtin* Find(const std::string& name) const;
  const std::map<std::string, Builtin>& All() const { return builtins_; }
  // Upper-cased, in alphabetical order.
  const std::vector<std::string>& Keywords() const { return keywords_; }

 private:
  std::map<std::string, Builtin> builtins_;
  std::vector<std::string> keywords_;
};

// "copy(s: STRING, index: BYTE, count: BYTE): STRING"; a parameter given by reference is
// marked VAR.
std::string SignatureOf(const Builtin& builtin);

// The call as a snippet: "copy(${1:s}, ${2:index}, ${3:count})"; the name alone without
// parameters.
std::string CallSnippetOf(const std::string& name, const std::vector<std::string>& params);


}  // namespace vortan
