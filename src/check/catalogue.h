// How many arguments each callable name takes: the built-in commands and system procedures,
// and the script's own routines as their headers declare them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "check/declarations.h"
#include "check/script_text.h"
#include "interp/expression_syntax.h"

namespace vortan {

struct Arity {
  int least = 0;
  int most = 0;
  int headerLine = 0;  // the script routine's header; 0 for a built-in
  bool givesValue = true;      // false for a procedure: it has no result
  std::vector<size_t> params;  // a script routine's parameter names (their types two tokens on)
  // How a call reads its arguments and what it gives; nothing when a type in the header is
  // not one a call can take.
  std::optional<WordMeaning> meaning;
};

class Catalogue {
 public:
  explicit Catalogue(const ScriptText& script);

  // Whether the significant upper-cased name is callable: a script routine or a built-in.
  bool IsCallable(const std::string& name) const;
  // Nothing when the name is not callable or its header could not be read.
  std::optional<Arity> ArityOf(const std::string& name) const;

 private:
  void AddHeader(const ScriptText& script, size_t routine, size_t firstToken);
  static std::optional<WordMeaning> HeaderMeaning(const std::vector<CheckToken>& tokens,
                                                  const std::vector<size_t>& params, size_t result);

  std::map<std::string, std::optional<Arity>> arities_;
};

}  // namespace vortan
