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
  int16_t result;
  ArgumentForm form;
};
constexpr SystemProcArity kSystemProcArities[] = {
    {"ASSIGN", 2, 2, kNone, ArgumentForm::kFileToName},    {"RESET", 1, 1, kByte, ArgumentForm::kFileVariable},
    {"CLOSE", 1, 1, kByte, ArgumentForm::kFileVariable},   {"APPEND", 1, 1, kByte, ArgumentForm::kFileVariable},
    {"REWRITE", 1, 1, kByte, ArgumentForm::kFileVariable}, {"EOF", 1, 1, kBoolean, ArgumentForm::kFileVariable},
    {"INC", 1, 2, kNone, ArgumentForm::kNumberVariable},   {"DEC", 1, 2, kNone, ArgumentForm::kNumberVariable},
};

void AddCommands(std::map<std::string, std::optional<Arity>>& arities, std::span<const CommandSpec> table) {
  for (const CommandSpec& c : table) {
    // A call passes at most ten arguments; the registry drops any parameter beyond them.
    const int count = std::min(static_cast<int>(c.params.size()), static_cast<int>(kMaxArgs));
    WordMeaning meaning{WordRole::kRoutine, c.result, {}};
    meaning.params.reserve(c.params.size());
    for (const ParamSpec& p : c.params)
      meaning.params.push_back({p.type, p.byReference ? ArgumentForm::kVariable : ArgumentForm::kValue});
    arities.insert_or_assign(SignificantName(UpperName(c.name)),
                             Arity{count, count, 0, c.result != kNone, {}, std::move(meaning)});
  }
}

// The type a header's type word gives a parameter or a result; nothing for a word that is no
// such type, where reading the header fails.
std::optional<int16_t> HeaderType(int16_t code) {
  const int16_t type = TypeOfKeyword(code);
  if (type == kNone || type == kText) return std::nullopt;
  return type;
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
  for (const SystemProcArity& p : kSystemProcArities) {
    WordMeaning meaning{WordRole::kRoutine, p.result, {ParameterShape{kText, p.form}}};
    arities_.insert_or_assign(p.name, Arity{p.least, p.most, 0, true, {}, std::move(meaning)});
  }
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
  const bool function = at(i) && tokens[i].code == kTokFunction;
  i += 2;  // the keyword and the name
  const int headerLine = script.routines[routine].headerLine;
  if (!at(i) || tokens[i].code != kTokLParen) {
    const bool givesValue = at(i) && tokens[i].code == kTokColon;
    arity = Arity{0, 0, headerLine, givesValue, {}, std::nullopt};
    if (function == givesValue) arity->meaning = HeaderMeaning(tokens, {}, givesValue ? i + 1 : kNoToken);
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
  std::optional<WordMeaning> meaning;
  if (function == givesValue) meaning = HeaderMeaning(tokens, params, givesValue && at(i + 5) ? i + 5 : kNoToken);
  arity = Arity{count, count, headerLine, givesValue, std::move(params), meaning};
}

// What a call of a script routine reads and gives, from its parameters' names (their types
// two tokens on) and its result type's token (kNoToken for a procedure).
std::optional<WordMeaning> Catalogue::HeaderMeaning(const std::vector<CheckToken>& tokens,
                                                    const std::vector<size_t>& params, size_t result) {
  WordMeaning meaning{WordRole::kRoutine, kNone, {}};
  for (size_t p : params) {
    const std::optional<int16_t> type = HeaderType(tokens[p + 2].code);
    if (!type) return std::nullopt;
    meaning.params.push_back({*type, ArgumentForm::kValue});
  }
  if (result == kNoToken) return meaning;
  const std::optional<int16_t> type = result < tokens.size() ? HeaderType(tokens[result].code) : std::nullopt;
  if (!type) return std::nullopt;
  meaning.type = *type;
  return meaning;
}

bool Catalogue::IsCallable(const std::string& name) const { return arities_.contains(name); }

std::optional<Arity> Catalogue::ArityOf(const std::string& name) const {
  const auto found = arities_.find(name);
  return found == arities_.end() ? std::nullopt : found->second;
}

}  // namespace vortan
