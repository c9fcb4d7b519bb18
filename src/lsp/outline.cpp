// The document's symbols: its routines with their parameters and locals, and its globals.
#include "lsp/features.h"
#include "lsp/positions.h"

namespace vortan {

namespace {

using nlohmann::json;

// SymbolKind of the protocol.
constexpr int kFunctionSymbol = 12;
constexpr int kVariableSymbol = 13;

// Both range and selectionRange are the name token. The type token's text goes into "detail" only
// when the declaration has a type token apart from the name.
json VariableSymbol(const ScriptFacts& facts, const DeclaredName& place) {
  const CheckToken& name = facts.script.tokens[place.token];
  json symbol = {{"name", SourceText(facts.script, name)}, {"kind", kVariableSymbol},
                 {"range", RangeOfToken(name)}, {"selectionRange", RangeOfToken(name)}};
  if (place.typeToken != place.token) symbol["detail"] = std::string(facts.script.tokens[place.typeToken].text);
  return symbol;
}

json RoutineSymbol(const ScriptFacts& facts, size_t r) {
  const ScriptText& script = facts.script;
  const RoutineInfo& routine = script.routines[r];
  const size_t nameToken = facts.declarations.routineNames[r];
  // The range spans whole lines, from the header line to the routine's last line. The children are
  // every declared name whose routine index is r, in the order the declarations list them.
  const json range = LinesRange(script, routine.headerLine, routine.lastLine);
  json children = json::array();
  for (const DeclaredName& place : facts.declarations.places) {
    if (place.routine == static_cast<int>(r)) children.push_back(VariableSymbol(facts, place));
  }
  // With no name token, the name falls back to routine.name and the selection to the whole range.
  return {{"name", nameToken == kNoToken ? routine.name : SourceText(script, script.tokens[nameToken])},
          {"kind", kFunctionSymbol},
          {"detail", routine.external ? "external" : ""},
          {"range", range},
          {"selectionRange", nameToken == kNoToken ? range : RangeOfToken(script.tokens[nameToken])},
          {"children", children}};
}

}  // namespace

// Globals (routine below 0) come first, then routines in script order. Routines with an empty name
// are left out, and so are their parameters and locals.
json DocumentSymbols(const Question& question) {
  const ScriptFacts& facts = question.document.facts;
  json symbols = json::array();
  for (const DeclaredName& place : facts.declarations.places) {
    if (place.routine < 0) symbols.push_back(VariableSymbol(facts, place));
  }
  for (size_t r = 0; r < facts.script.routines.size(); ++r) {
    if (!facts.script.routines[r].name.empty()) symbols.push_back(RoutineSymbol(facts, r));
  }
  return symbols;
}

}  // namespace vortan
