/*
 * Resolves a name token to a Symbol by precedence: locals of the token's routine, then globals,
 * then the last routine of the name. It finds every token naming that symbol by applying the same
 * hiding rules per token. Declarations come from the checker's declared places and routine-name
 * tokens. Parameters are told apart from other locals by their token sitting on the routine's
 * header line.
 */
#include "lsp/symbols.h"

#include "interp/tokens.h"

namespace vortan {

namespace {

// The last routine of the name, which calls reach; -1 when there is none.
int RoutineNamed(const ScriptText& script, const std::string& name) {
  // Counting down from the end finds the last routine of the name first.
  for (size_t r = script.routines.size(); r-- > 0;) {
    if (script.routines[r].name == name) return static_cast<int>(r);
  }
  return -1;
}

bool NamesSymbol(const ScriptFacts& facts, size_t i, const Symbol& symbol) {
  const CheckToken& t = facts.script.tokens[i];
  if (t.code != kTokUnknown || SignificantName(t.text) != symbol.name) return false;
  const Declarations& declared = facts.declarations;
  // A token counts as local when its own routine declares the name among its locals.
  const bool local = t.routine >= 0 && declared.locals[static_cast<size_t>(t.routine)].contains(symbol.name);
  switch (symbol.kind) {
    // A local matches only inside its routine. A global matches only where no local of the name
    // hides it.
    case SymbolKind::kVariable: return symbol.scope >= 0 ? local && t.routine == symbol.scope : !local;
    // A routine's name matches any token where no variable of that name is visible.
    case SymbolKind::kRoutine: return !IsVisibleVariable(declared, t.routine, symbol.name);
    case SymbolKind::kOther: return false;
  }
  return false;
}

}  // namespace

Symbol SymbolOfToken(const ScriptFacts& facts, size_t token) {
  const CheckToken& t = facts.script.tokens[token];
  const std::string name = SignificantName(t.text);
  const Declarations& declared = facts.declarations;
  // Because locals and globals are tried first, a name that is both a global variable and a
  // routine resolves to the variable.
  if (t.routine >= 0 && declared.locals[static_cast<size_t>(t.routine)].contains(name))
    return {SymbolKind::kVariable, name, t.routine};
  if (declared.globals.contains(name)) return {SymbolKind::kVariable, name, -1};
  const int routine = RoutineNamed(facts.script, name);
  if (routine >= 0) return {SymbolKind::kRoutine, name, routine};
  return {SymbolKind::kOther, name, -1};
}

std::vector<size_t> ReferencesTo(const ScriptFacts& facts, const Symbol& symbol) {
  std::vector<size_t> found;
  for (size_t i = 0; i < facts.script.tokens.size(); ++i) {
    if (NamesSymbol(facts, i, symbol)) found.push_back(i);
  }
  return found;
}

const DeclaredName* VariableDeclaration(const ScriptFacts& facts, const Symbol& symbol) {
  if (symbol.kind != SymbolKind::kVariable) return nullptr;
  for (const DeclaredName& place : facts.declarations.places) {
    if (place.name == symbol.name && place.routine == symbol.scope) return &place;
  }
  return nullptr;
}

std::optional<size_t> DeclarationOf(const ScriptFacts& facts, const Symbol& symbol) {
  if (const DeclaredName* place = VariableDeclaration(facts, symbol)) return place->token;
  if (symbol.kind != SymbolKind::kRoutine) return std::nullopt;
  // For a routine symbol, scope is the routine's index.
  const size_t name = facts.declarations.routineNames[static_cast<size_t>(symbol.scope)];
  if (name == kNoToken) return std::nullopt;
  return name;
}

std::vector<const DeclaredName*> ParametersOf(const ScriptFacts& facts, int routine) {
  std::vector<const DeclaredName*> parameters;
  const int headerLine = facts.script.routines[static_cast<size_t>(routine)].headerLine;
  for (const DeclaredName& place : facts.declarations.places) {
    // Only the declared names of this routine whose token lies on the header line count. Later
    // declarations are locals.
    if (place.routine == routine && facts.script.tokens[place.token].line == headerLine)
      parameters.push_back(&place);
  }
  return parameters;
}

}  // namespace vortan
