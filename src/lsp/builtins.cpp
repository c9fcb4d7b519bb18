/*
 * Builds the catalogue of built-in commands and system procedures. It reads the registry of a
 * fresh 3D interpreter and joins each entry with the parsed documentation stored under the same
 * upper-cased significant name. Types and results come from the registry. The spelling, parameter
 * names, description and section come from the documentation where it has them. SignatureOf and
 * CallSnippetOf turn an entry into the text that hover and completion show.
 */
#include "lsp/builtins.h"

#include <algorithm>

#include "anim3d/interpreter3d.h"
#include "check/script_text.h"

namespace vortan {

namespace {

// The registry's parameters, named as the documentation names them where it lists as many;
// a system procedure reads its own arguments, so the documentation is all there is of them.
std::vector<DocumentedParam> ParamsOf(ScriptInterpreter& interpreter, const RoutineRecord& routine,
                                      const DocumentedBuiltin* doc) {
  // A system procedure never consults registry parameters: it gets the documentation's list as is,
  // or none when undocumented.
  if (routine.routineKind == kSystemProc) return doc ? doc->params : std::vector<DocumentedParam>{};
  std::vector<DocumentedParam> params;
  // Gathers the parameters registered under this routine's name, in scan order and typed by the
  // registry; their names are set below.
  interpreter.params.FullScan([&](const ParamRecord& p) {
    if (p.routineName.Str() != routine.routineName.Str()) return;
    params.push_back({"", TypeCodeName(p.paramType), p.byReference != 0});
  });
  // Documented names are paired by position only when the counts agree; otherwise three parameters
  // are named "a1", "a2", "a3".
  const bool named = doc && doc->params.size() == params.size();
  for (size_t i = 0; i < params.size(); ++i) {
    if (named) {
      params[i].name = doc->params[i].name;
    } else {
      params[i].name = std::to_string(i + 1);
      params[i].name.insert(0, 1, 'a');  // "a1", "a2"...
    }
  }
  return params;
}

}  // namespace

BuiltinCatalogue::BuiltinCatalogue(const BuiltinDocs& docs) {
  Interpreter3D interpreter;
  interpreter.RegisterExtensions();  // the commands a run adds when it loads a script
  // Copied and then sorted, so Keywords() gives them alphabetically.
  interpreter.keywords.FullScan([this](const KeywordRecord& k) { keywords_.push_back(k.keyword.Str()); });
  std::sort(keywords_.begin(), keywords_.end());
  interpreter.routines.FullScan([&](const RoutineRecord& r) {
    if (r.routineKind != kBuiltinCommand && r.routineKind != kSystemProc) return;
    // Routines with the same significant name share one entry, and the later one scanned
    // overwrites the earlier.
    const std::string name = SignificantName(r.routineName.Str());
    const auto found = docs.find(name);
    const DocumentedBuiltin* doc = found == docs.end() ? nullptr : &found->second;
    Builtin& builtin = builtins_[name];
    // An entry seen only in a description table has an empty name, so the registry key is used.
    builtin.name = doc && !doc->name.empty() ? doc->name : name;
    builtin.result = TypeCodeName(r.resultType);
    builtin.params = ParamsOf(interpreter, r, doc);
    if (doc) {
      builtin.description = doc->description;
      builtin.section = doc->section;
    }
  });
}

const Builtin* BuiltinCatalogue::Find(const std::string& name) const {
  const auto found = builtins_.find(name);
  return found == builtins_.end() ? nullptr : &found->second;
}

// Without parameters the parentheses are left out, giving just "name: result".
std::string SignatureOf(const Builtin& builtin) {
  std::string text = builtin.name;
  for (size_t i = 0; i < builtin.params.size(); ++i) {
    const DocumentedParam& p = builtin.params[i];
    text += i == 0 ? "(" : ", ";
    if (p.byReference) text += "VAR ";
    text += p.name;
    text += ": ";
    text += p.type;
  }
  if (!builtin.params.empty()) text += ")";
  return text + ": " + builtin.result;
}

// Placeholders are numbered from 1 in order, so the editor visits them by tab stop; "copy" with s
// and index gives "copy(${1:s}, ${2:index})".
std::string CallSnippetOf(const std::string& name, const std::vector<std::string>& params) {
  std::string text = name;
  for (size_t i = 0; i < params.size(); ++i)
    text += (i == 0 ? "(" : ", ") + std::string("${") + std::to_string(i + 1) + ":" + params[i] + "}";
  return params.empty() ? text : text + ")";
}

}  // namespace vortan
