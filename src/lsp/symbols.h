// What a name in a script stands for, where it is declared and where it is used, by the
// checker's rules: a routine's parameters and locals hide globals of the same name, names
// are compared upper-cased and significant to 30 characters, and calls reach the last
// routine of a name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/check.h"

namespace vortan {

enum class SymbolKind { kVariable, kRoutine, kOther };

struct Symbol {
  SymbolKind kind = SymbolKind::kOther;
  std::string name;  // significant upper-cased
  int scope = -1;    // a variable: the routine of a local, -1 for a global; a routine: its index
};

Symbol SymbolOfToken(const ScriptFacts& facts, size_t token);

// The tokens that name it, declarations included, in file order.
std::vector<size_t> ReferencesTo(const ScriptFacts& facts, const Symbol& symbol);

// The token that declares it: a variable's name in its declaration, a routine's name in its
// header; nothing for anything else.
std::optional<size_t> DeclarationOf(const ScriptFacts& facts, const Symbol& symbol);

// Where the variable is declared; nullptr for anything else.
const DeclaredName* VariableDeclaration(const ScriptFacts& facts, const Symbol& symbol);

// The routine's parameters, as its header declares them.
std::vector<const DeclaredName*> ParametersOf(const ScriptFacts& facts, int routine);

}  // namespace vortan
