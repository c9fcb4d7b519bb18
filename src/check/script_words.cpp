/*
 * Adapts the checker's tokens to the expression reader and says what a word names in a routine.
 * TokenRun is a cursor over a slice of the script's tokens. Past the slice, it yields an end token
 * placed just after the slice's last token. MeaningInRoutine gives a callable routine's meaning
 * from the catalogue, or a variable's type when all its visible declarations agree on one.
 */
#include "check/script_words.h"

#include <set>

#include "base/type_codes.h"
#include "interp/tokens.h"

namespace vortan {

TokenRun::TokenRun(const std::vector<CheckToken>& tokens, size_t begin, size_t end)
    : tokens_(tokens), begin_(begin), at_(begin), end_(end) {}

SyntaxToken TokenRun::Peek() {
  if (at_ < end_) {
    const CheckToken& t = tokens_[at_];
    return SyntaxToken{t.code, t.text, t.line, t.column};
  }
  const CheckToken* last = end_ > begin_ ? &tokens_[end_ - 1] : nullptr;
  return SyntaxToken{kTokEnd, {}, last ? last->line : 0, last ? last->endColumn : 0};
}

void TokenRun::Advance() {
  if (at_ < end_) ++at_;
}

namespace {

WordMeaning Unknown() { return WordMeaning{WordRole::kUnknown, 0, {}}; }

// The types of the declarations of the name the routine can see: its own parameters and
// locals, and every global.
std::set<int16_t> VisibleTypes(const CheckInput& input, int routine, const std::string& name) {
  std::set<int16_t> types;
  for (const DeclaredName& d : input.declarations.places) {
    // Only globals (-1) and the routine's own declarations count.
    if (d.name != name || (d.routine != routine && d.routine != -1)) continue;
    // A declaration without a type token counts as kNone.
    const int16_t type = d.typeToken == d.token ? int16_t{kNone}
                                                : TypeOfKeyword(input.script.tokens[d.typeToken].code);
    types.insert(type);
  }
  return types;
}

}  // namespace

WordMeaning MeaningInRoutine(const CheckInput& input, int routine, std::string_view word) {
  const std::string name = SignificantName(word);
  if (input.catalogue.IsCallable(name)) {
    const std::optional<Arity> arity = input.catalogue.ArityOf(name);
    return arity && arity->meaning ? *arity->meaning : Unknown();
  }
  if (!IsVisibleVariable(input.declarations, routine, name)) return Unknown();
  const std::set<int16_t> types = VisibleTypes(input, routine, name);
  // Declarations that disagree, such as a global INTEGER and a local STRING of the same name, or
  // one with no type, leave the word Unknown.
  if (types.size() != 1 || *types.begin() == kNone) return Unknown();
  return WordMeaning{WordRole::kVariable, *types.begin(), {}};
}

}  // namespace vortan
