// A fault the run raises in a statement, told in words a script's writer can act on.
#pragma once

#include <string>
#include <vector>

#include "check/script_text.h"
#include "interp/expression_syntax.h"

namespace vortan {

// What receives the value being read, for the words of a fault in it.
struct ValueTarget {
  std::string words;  // "the number variable N", "a condition", ... ; empty when nothing is said
  bool assigned = false;  // a variable or a function's result receives it
};

struct FaultContext {
  const ScriptText& script;
  const CheckToken* faultToken;  // the token at fault; nothing past the routine's end
  const CheckToken* before;      // the token read before it, if any
  ValueTarget target;
  WordMeaning faultWord;  // what the token at fault names, when it is a word
};

// The finding's message and its notes; the last note gives the run's own message.
std::pair<std::string, std::vector<std::string>> DescribeFault(const SyntaxFault& fault, const FaultContext& context);

// The token as it is written in its line.
std::string WrittenText(const ScriptText& script, const CheckToken& token);

}  // namespace vortan
