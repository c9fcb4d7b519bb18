/*
 * Answers completion with one flat list: the reserved words, every catalogued builtin, every
 * routine declared in the script, and the variables visible at the cursor's line. Nothing is
 * filtered by what is already typed. The list is marked complete, so the editor filters it itself
 * as typing goes on.
 */
#include "lsp/features.h"
#include "lsp/positions.h"
#include "lsp/symbols.h"

namespace vortan {

namespace {

using nlohmann::json;

// CompletionItemKind and InsertTextFormat of the protocol.
constexpr int kFunctionItem = 3;
constexpr int kVariableItem = 6;
constexpr int kKeywordItem = 14;
// Snippet format makes the editor expand the ${n:name} placeholders that CallSnippetOf writes.
constexpr int kSnippetFormat = 2;

// Shared by builtins and script routines, so both insert a call with one tab stop per parameter.
json CallItem(const std::string& name, const std::string& detail, const std::vector<std::string>& params) {
  return {{"label", name}, {"kind", kFunctionItem}, {"detail", detail},
          {"insertText", CallSnippetOf(name, params)}, {"insertTextFormat", kSnippetFormat}};
}

void AddBuiltins(const BuiltinCatalogue& builtins, json& items) {
  // Goes in the catalogue's upper-cased key order, but the label is the documented spelling.
  for (const auto& [upper, builtin] : builtins.All()) {
    std::vector<std::string> params;
    for (const DocumentedParam& p : builtin.params) params.push_back(p.name);
    json item = CallItem(builtin.name, SignatureOf(builtin), params);
    if (!builtin.description.empty()) item["documentation"] = builtin.description;
    items.push_back(item);
  }
}

void AddRoutines(const ScriptFacts& facts, json& items) {
  const ScriptText& script = facts.script;
  for (size_t r = 0; r < script.routines.size(); ++r) {
    const RoutineInfo& routine = script.routines[r];
    std::vector<std::string> params;
    // Parameter names come from the source text of their declaring tokens, keeping the script's
    // own spelling.
    for (const DeclaredName* p : ParametersOf(facts, static_cast<int>(r)))
      params.push_back(SourceText(script, script.tokens[p->token]));
    const size_t name = facts.declarations.routineNames[r];
    // When no name token was recorded, the routine's stored name is used.
    const std::string label = name == kNoToken ? routine.name : SourceText(script, script.tokens[name]);
    items.push_back(CallItem(label, "routine, line " + std::to_string(routine.headerLine), params));
  }
}

// The globals, and the parameters and locals of the routine the place is in.
void AddVariables(const ScriptFacts& facts, int routine, json& items) {
  for (const DeclaredName& place : facts.declarations.places) {
    // Globals (routine -1) always pass; locals pass only for the routine the cursor's line is in.
    if (place.routine != -1 && place.routine != routine) continue;
    // A type token equal to the name token means no written type, so the detail is just "global "
    // or "local ".
    const std::string type = place.typeToken == place.token ? "" : std::string(facts.script.tokens[place.typeToken].text);
    items.push_back({{"label", SourceText(facts.script, facts.script.tokens[place.token])}, {"kind", kVariableItem},
                     {"detail", (place.routine < 0 ? "global " : "local ") + type}});
  }
}

}  // namespace

json Completion(const Question& question) {
  const ScriptFacts& facts = question.document.facts;
  const TextPlace place = PlaceOfPosition(question.params.at("position"));
  json items = json::array();
  for (const std::string& keyword : question.builtins.Keywords())
    items.push_back({{"label", keyword}, {"kind", kKeywordItem}});
  AddBuiltins(question.builtins, items);
  AddRoutines(facts, items);
  AddVariables(facts, RoutineAtLine(facts.script, place.line), items);
  return {{"isIncomplete", false}, {"items", items}};
}

}  // namespace vortan
