/*
 * Answers hover by finding the word under the cursor, resolving it as a symbol, and writing
 * markdown for a variable, a script routine or a catalogued builtin. Each answer opens with a
 * fenced code block holding the signature or declaration, then says where it comes from. A word
 * that is none of these gets null, which the protocol reads as nothing to show.
 */
#include "lsp/features.h"
#include "lsp/positions.h"
#include "lsp/symbols.h"

namespace vortan {

namespace {

using nlohmann::json;

std::string CodeBlock(const std::string& code) { return "```\n" + code + "\n```"; }

std::string AboutBuiltin(const Builtin& builtin) {
  std::string text = CodeBlock(SignatureOf(builtin));
  if (!builtin.description.empty()) text += "\n\n" + builtin.description;
  if (!builtin.section.empty()) text += "\n\nBuilt-in, docs/language.md section " + builtin.section;
  return text;
}

std::string AboutVariable(const ScriptFacts& facts, const Symbol& symbol) {
  const DeclaredName* place = VariableDeclaration(facts, symbol);
  // Without a found declaration only the name is shown.
  if (place == nullptr) return CodeBlock(symbol.name);
  const CheckToken& name = facts.script.tokens[place->token];
  // A type token equal to the name token means no written type, shown as "?".
  const std::string type = place->typeToken == place->token ? "?" : std::string(facts.script.tokens[place->typeToken].text);
  const std::string owner = place->routine >= 0 ? "local variable of " + facts.script.routines[static_cast<size_t>(place->routine)].name
                                                : "global variable";
  return CodeBlock(SourceText(facts.script, name) + " : " + type) + "\n\n" + owner + ", declared on line " + std::to_string(name.line);
}

std::string AboutRoutine(const ScriptFacts& facts, const Symbol& symbol) {
  const RoutineInfo& routine = facts.script.routines[static_cast<size_t>(symbol.scope)];
  // symbol.scope indexes the routine, and its header line is shown with the leading spaces and
  // tabs removed.
  std::string header = facts.script.lines[static_cast<size_t>(routine.headerLine)];
  const size_t start = header.find_first_not_of(" \t");
  header = start == std::string::npos ? header : header.substr(start);
  return CodeBlock(header) + "\n\nroutine, line " + std::to_string(routine.headerLine);
}

}  // namespace

json Hover(const Question& question) {
  const ScriptFacts& facts = question.document.facts;
  const std::optional<size_t> word = WordAt(facts, PlaceOfPosition(question.params.at("position")));
  if (!word) return nullptr;
  const Symbol symbol = SymbolOfToken(facts, *word);
  std::string text;
  if (symbol.kind == SymbolKind::kVariable) {
    text = AboutVariable(facts, symbol);
  } else if (symbol.kind == SymbolKind::kRoutine) {
    text = AboutRoutine(facts, symbol);
  } else if (const Builtin* builtin = question.builtins.Find(symbol.name)) {
    text = AboutBuiltin(*builtin);
  } else {
    return nullptr;
  }
  // The range is the whole hovered token, which the editor highlights.
  return {{"contents", {{"kind", "markdown"}, {"value", text}}},
          {"range", RangeOfToken(facts.script.tokens[*word])}};
}

}  // namespace vortan
