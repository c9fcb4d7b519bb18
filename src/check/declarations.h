// The names a script declares: global variables, each routine's parameters and local
// variables, and which tokens name something rather than use it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "check/script_text.h"

namespace vortan {

struct Declarations {
  std::set<std::string> globals;              // significant upper-cased names
  std::vector<std::set<std::string>> locals;  // per routine: its parameters and locals
  std::vector<bool> naming;  // per token: part of a header, a name being declared, or a label
  std::vector<Diagnostic> faults;  // declaration blocks that do not read as declarations
};

Declarations FindDeclarations(const ScriptText& script);

// Whether the word is a variable the routine (or a top-level declaration, for -1) can see.
bool IsVisibleVariable(const Declarations& declarations, int routine, const std::string& name);

}  // namespace vortan
