// What docs/language.md says about the built-in commands, read from its section 10 (compiled
// in at build time): each command's one-line description from the tables of 10.1 to 10.3,
// and the names of its parameters from the index of 10.5.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vortan {

struct DocumentedParam {
  std::string name;
  std::string type;  // as the index writes it: "REAL", "TEXT", "NUMERIC"
  bool byReference = false;
};

struct DocumentedBuiltin {
  std::string name;  // as the document spells it: "load3dObject"
  std::vector<DocumentedParam> params;
  std::string description;  // empty when no table describes it
  std::string section;      // "10.1"; "9.6; the amount may be left out"
};

// By the upper-cased name.
using BuiltinDocs = std::map<std::string, DocumentedBuiltin>;

// Reads the tables of the given text of the section.
BuiltinDocs ReadBuiltinDocs(std::string_view section);

// The section as the build found it in docs/language.md.
std::string_view CompiledBuiltinSection();

}  // namespace vortan
