// The checked script's tokens as the expression reader takes them: a cursor over one part of
// the script, and what each word names there, when that is certain.
#pragma once

#include <vector>

#include "check/rules.h"
#include "interp/expression_syntax.h"

namespace vortan {

// The tokens from begin up to end; past them, the end token at the last one's place.
class TokenRun : public SyntaxCursor {
 public:
  TokenRun(const std::vector<CheckToken>& tokens, size_t begin, size_t end);

  SyntaxToken Peek() override;
  void Advance() override;

  size_t At() const { return at_; }
  bool AtEnd() const { return at_ >= end_; }
  // The token read last; nothing before the first.
  const CheckToken* Last() const { return at_ > begin_ ? &tokens_[at_ - 1] : nullptr; }

 private:
  const std::vector<CheckToken>& tokens_;
  size_t begin_;
  size_t at_;
  size_t end_;
};

// What a word names in a routine (-1: a top-level declaration): a routine when it is callable,
// else a variable whose every declaration the routine can see has one type. Unknown for
// anything else, words declared nowhere included (they have a finding of their own).
WordMeaning MeaningInRoutine(const CheckInput& input, int routine, std::string_view word);

}  // namespace vortan
