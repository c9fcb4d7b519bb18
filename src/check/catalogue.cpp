#include "check/catalogue.h"

#include <utility>

#include "anim3d/interpreter3d.h"
#include "builtins/libraries.h"
#include "interp/interpreter.h"
#include "interp/tokens.h"

namespace vortan {

namespace {

// The system procedures read their own arguments; inc and dec take an optional amount.
struct SystemProcArity {
  const char* name;
  int least;
  int most;
};
constexpr SystemProcArity kSystemProcArities[] = {
    {"ASSIGN", 2, 2}, {"RESET", 1, 1}, {"CLOSE", 1, 1}, {"APPEND", 1, 1},
    {"REWRITE", 1, 1}, {"EOF", 1, 1},  {"INC", 1, 2},   {"DEC", 1, 2},
};

void AddCommands(std::map<std::string, std::optional<Arity>>& arities, std::span<const CommandSpec> table) {
  for (const CommandSpec& c : table) {
    // A call passes at most ten arguments; the registry drops any parameter beyond them.
    const int count = std::min(static_cast<int>(c.params.size()), static_cast<int>(kMaxArgs));
    arities[SignificantName(UpperName(c.name))] = Arity{count, count, 0, c.result != kNone, {}};
  }
}

bool IsTypeWord(int16_t code) {
  switch (code) {
    case kTokPointer: case kTokStringType: case kTokPChar: case kTokRealType: case kTokInteger:
    case kTokWord: case kTokByte: case kTokLongint: case kTokChar: case kTokBoolean: return true;
    default: return false;
  }
}

}  // namespace

Catalogue::Catalogue(const ScriptText& script) {
  for (std::span<const CommandSpec> table : AllCommandTables()) AddCommands(arities_, table);
  for (const SystemProcArity& p : kSystemProcArities) arities_[p.name] = Arity{p.least, p.most, 0, true, {}};
  // A later routine of the same name replaces an earlier one, and any built-in.
  size_t next = 0;
  for (size_t r = 0; r < script.routines.size(); ++r) {
    size_t first = next;
    while (first < script.tokens.size() && script.tokens[first].routine != static_cast<int>(r)) ++first;
    if (first < script.tokens.size()) next = first;
    AddHeader(script, r, first);
  }
}

// The header: [EXTERNAL [PASCAL|CDECL]] PROCEDURE|FUNCTION|ROUTINE name ["(" name ":" type
// {[","] name ":" type} ")"]. A header that does not read so has no arity the check trusts.
void Catalogue::AddHeader(const ScriptText& script, size_t routine, size_t firstToken) {
  const std::string& name = script.routines[routine].name;
  std::optional<Arity>& arity = arities_[name];
  arity.reset();
  const auto& tokens = script.tokens;
  size_t i = firstToken;
  auto at = [&](size_t k) { return k < tokens.size() && tokens[k].routine == static_cast<int>(routine); };
  if (!at(i)) return;  // a declaration inside another routine, which loading rejects
  while (at(i) && tokens[i].code != kTokProcedure && tokens[i].code != kTokFunction) ++i;
  i += 2;  // the keyword and the name
  const int headerLine = script.routines[routine].headerLine;
  if (!at(i) || tokens[i].code != kTokLParen) {
    arity = Arity{0, 0, headerLine, at(i) && tokens[i].code == kTokColon, {}};
    return;
  }
  std::vector<size_t> params;
  for (++i;; i += 3) {
    if (at(i) && tokens[i].code == kTokComma && !params.empty()) ++i;
    if (!at(i + 2) || tokens[i + 1].code != kTokColon || !IsTypeWord(tokens[i + 2].code)) return;
    params.push_back(i);
    if (at(i + 3) && tokens[i + 3].code == kTokRParen) break;
  }
  const int count = static_cast<int>(params.size());
  const bool givesValue = at(i + 4) && tokens[i + 4].code == kTokColon;
  arity = Arity{count, count, headerLine, givesValue, std::move(params)};
}

bool Catalogue::IsCallable(const std::string& name) const { return arities_.contains(name); }

std::optional<Arity> Catalogue::ArityOf(const std::string& name) const {
  const auto found = arities_.find(name);
  return found == arities_.end() ? std::nullopt : found->second;
}

}  // namespace vortan
