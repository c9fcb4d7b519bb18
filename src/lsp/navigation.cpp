// Definition, references and rename: the name under the cursor, resolved as the checker
// resolves it.
#include "interp/keywords.h"
#include "interp/read_word.h"
#include "interp/tokens.h"
#include "lsp/features.h"
#include "lsp/positions.h"
#include "lsp/symbols.h"

namespace vortan {

namespace {

using nlohmann::json;

// Only variables and routines take part; any other word, or no word at the cursor, gives nothing.
std::optional<Symbol> SymbolAtQuestion(const Question& question) {
  const ScriptFacts& facts = question.document.facts;
  const std::optional<size_t> word = WordAt(facts, PlaceOfPosition(question.params.at("position")));
  if (!word) return std::nullopt;
  const Symbol symbol = SymbolOfToken(facts, *word);
  if (symbol.kind == SymbolKind::kOther) return std::nullopt;
  return symbol;
}

// A new name must read as one word that is not a keyword: no word stop in it, and not
// beginning as a number or a text literal does.
bool IsName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (kWordStops.Has(c) || c == '{' || c == '}') return false;
  }
  const char first = name.front();
  if ((first >= '0' && first <= '9') || first == '\'' || first == '"' || first == '=' || first == '<' || first == '>')
    return false;
  std::string upper = name;
  // Keywords are looked up upper-cased (ASCII letters only), so "while" is refused just as "WHILE"
  // is.
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return KeywordCode(upper) == kTokUnknown;
}

}  // namespace

json Definition(const Question& question) {
  const std::optional<Symbol> symbol = SymbolAtQuestion(question);
  if (!symbol) return nullptr;
  const ScriptFacts& facts = question.document.facts;
  // A symbol with no found declaration has no definition, and the answer is null.
  const std::optional<size_t> declaration = DeclarationOf(facts, *symbol);
  if (!declaration) return nullptr;
  return LocationOf(question.document.uri, facts.script.tokens[*declaration]);
}

json References(const Question& question) {
  json locations = json::array();
  const std::optional<Symbol> symbol = SymbolAtQuestion(question);
  if (!symbol) return locations;
  const ScriptFacts& facts = question.document.facts;
  // includeDeclaration is taken as true when the client sends no context.
  const bool withDeclaration = question.params.value("context", json::object()).value("includeDeclaration", true);
  const std::optional<size_t> declaration = DeclarationOf(facts, *symbol);
  for (size_t i : ReferencesTo(facts, *symbol)) {
    // An absent declaration never equals an index, so then every reference is kept.
    if (!withDeclaration && declaration == i) continue;
    locations.push_back(LocationOf(question.document.uri, facts.script.tokens[i]));
  }
  return locations;
}

json Rename(const Question& question) {
  const std::string newName = question.params.at("newName").get<std::string>();
  // The new name is checked first, so an unusable name is refused even where there is nothing to
  // rename.
  if (!IsName(newName)) throw RequestError(kInvalidParams, "'" + newName + "' is not a name a script can use");
  const std::optional<Symbol> symbol = SymbolAtQuestion(question);
  if (!symbol) throw RequestError(kInvalidParams, "there is no variable or routine here to rename");
  const ScriptFacts& facts = question.document.facts;
  json edits = json::array();
  // Each token ReferencesTo lists is replaced by the new name, and all the edits fall in this one
  // document.
  for (size_t i : ReferencesTo(facts, *symbol))
    edits.push_back({{"range", RangeOfToken(facts.script.tokens[i])}, {"newText", newName}});
  return {{"changes", {{question.document.uri, edits}}}};
}

}  // namespace vortan
