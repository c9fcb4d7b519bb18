// The names a script declares: global variables, each routine's parameters and local
// variables, and which tokens name something rather than use it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "check/script_text.h"

namespace vortan {

// Where a variable or parameter is declared.
struct DeclaredName {
  std::string name;   // significant upper-cased
  int routine = -1;   // the routine that sees it; -1 for a global
  size_t token = 0;   // its name in the declaration
  size_t typeToken = 0;  // the type after its ":"; the same as token when there is none
};

inline constexpr size_t kNoToken = static_cast<size_t>(-1);

struct Declarations {
  std::set<std::string> globals;              // significant upper-cased names
  std::vector<std::set<std::string>> locals;  // per routine: its parameters and locals
  std::vector<bool> naming;  // per token: part of a header, a name being declared, or a label
  std::vector<Diagnostic> faults;  // declaration blocks that do not read as declarations
  std::vector<DeclaredName> places;     // every declaration, in file order
  std::vector<size_t> routineNames;     // per routine: its name in the header, or kNoToken
};

Declarations FindDeclarations(const ScriptText& script);

// Whether the word is a variable the routine (or a top-level declaration, for -1) can see.
bool IsVisibleVariable(const Declarations& declarations, int routine, const std::string& name);

}  // namespace vortan
