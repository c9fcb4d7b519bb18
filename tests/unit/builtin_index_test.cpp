// The index of built-in commands in docs/language.md against the commands the program
// registers: every built-in is listed once, in alphabetical order, with its parameters (type,
// and VAR for a variable), and nothing is listed that the program does not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "anim3d/interpreter3d.h"
#include "builtins/libraries.h"

namespace vortan {
namespace {

// The table that follows this line in the document is the index.
constexpr const char* kIndexMarker = "<!-- built-in index";

struct Signature {
  std::string result;               // "REAL", "none"
  std::vector<std::string> params;  // "REAL", "VAR STRING"; empty for a system procedure
  bool readsOwnArguments = false;   // a system procedure: its parameters are not in a table
};

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

void AddTable(std::map<std::string, Signature>& into, std::span<const CommandSpec> table) {
  for (const CommandSpec& c : table) {
    Signature s{TypeCodeName(c.result), {}, false};
    for (const ParamSpec& p : c.params) s.params.push_back(std::string(p.byReference ? "VAR " : "") + TypeCodeName(p.type));
    into[Upper(c.name)] = s;
  }
}

// What the program registers: its command tables, and the system procedures the interpreter
// enters itself.
std::map<std::string, Signature> RegisteredBuiltins() {
  std::map<std::string, Signature> builtins;
  for (std::span<const CommandSpec> table : AllCommandTables()) AddTable(builtins, table);
  Interpreter3D interpreter;
  interpreter.routines.FullScan([&](const RoutineRecord& r) {
    if (r.routineKind != kSystemProc) return;
    builtins[std::string(r.routineName.View())] = Signature{TypeCodeName(r.resultType), {}, true};
  });
  return builtins;
}

struct IndexRow {
  std::string spelled;  // as the document writes the name
  Signature signature;
};

// "x: REAL, VAR s: STRING": the type of each parameter, "VAR " first for a variable.
std::vector<std::string> ParamTypes(const std::string& list) {
  std::vector<std::string> types;
  static const std::regex param(R"(^\s*(VAR\s+)?\w+:\s*([A-Z]+)\s*$)");
  std::stringstream items(list);
  std::string item;
  while (std::getline(items, item, ',')) {
    std::smatch m;
    if (!std::regex_match(item, m, param)) {
      types.push_back("unreadable '" + item + "'");
      continue;
    }
    types.push_back((m[1].matched ? "VAR " : "") + m[2].str());
  }
  return types;
}

// The rows "| `name(a: TYPE, VAR b: TYPE)` | RESULT | ... |" of the table after the marker.
std::vector<IndexRow> DocumentedBuiltins(const std::string& path) {
  std::ifstream doc(path);
  std::string line;
  while (std::getline(doc, line) && line.rfind(kIndexMarker, 0) != 0) {
  }
  static const std::regex row(R"(^\| `(\w+)(?:\((.*)\))?` \| (\w+) \|.*$)");
  std::vector<IndexRow> rows;
  while (std::getline(doc, line) && !line.empty()) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;  // the head and the rule under it
    rows.push_back({m[1].str(), {m[3].str(), m[2].matched ? ParamTypes(m[2].str()) : std::vector<std::string>{}}});
  }
  return rows;
}

const std::string kLanguageDoc = std::string(VORTAN_SOURCE_ROOT) + "/docs/language.md";

TEST(BuiltinIndexTest, ListsEveryRegisteredBuiltinWithItsSignature) {
  const std::map<std::string, Signature> registered = RegisteredBuiltins();
  const std::vector<IndexRow> rows = DocumentedBuiltins(kLanguageDoc);
  ASSERT_FALSE(rows.empty()) << "no index after '" << kIndexMarker << "' in " << kLanguageDoc;
  std::map<std::string, int> listed;
  for (const IndexRow& row : rows) {
    const std::string name = Upper(row.spelled);
    ++listed[name];
    const auto found = registered.find(name);
    if (found == registered.end()) {
      ADD_FAILURE() << row.spelled << " is in the index but the program has no such built-in";
      continue;
    }
    const Signature& real = found->second;
    EXPECT_EQ(row.signature.result, real.result) << row.spelled << ": result";
    if (!real.readsOwnArguments) {
      EXPECT_EQ(row.signature.params, real.params) << row.spelled << ": parameters";
    }
  }
  for (const auto& [name, signature] : registered) {
    EXPECT_EQ(listed[name], 1) << name << " should be in the index once (result " << signature.result << ")";
  }
}

TEST(BuiltinIndexTest, IsInAlphabeticalOrder) {
  const std::vector<IndexRow> rows = DocumentedBuiltins(kLanguageDoc);
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_LT(Upper(rows[i - 1].spelled), Upper(rows[i].spelled)) << "at " << rows[i].spelled;
  }
}

}  // namespace
}  // namespace vortan
