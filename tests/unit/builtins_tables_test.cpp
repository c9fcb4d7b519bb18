// The registration tables fix what scripts can call: names (with their letter case), result
// types, parameter types and which arguments must be variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/libraries.h"

namespace vortan {
namespace {

// "name result (param types, & for by reference) [owner]".
std::vector<std::string> Signatures(std::span<const CommandSpec> table) {
  // Renders each row as one comparable string. Result and parameter types appear as their numeric
  // values through std::to_string, and & marks a by-reference parameter. paramOwner is appended
  // only when it is set, as in arcsin 5 (5) arcSin.
  std::vector<std::string> out;
  for (const CommandSpec& row : table) {
    std::string s = std::string(row.name) + " " + std::to_string(row.result) + " (";
    for (size_t i = 0; i < row.params.size(); ++i) {
      if (i > 0) s += ",";
      if (row.params[i].byReference) s += "&";
      s += std::to_string(row.params[i].type);
    }
    s += ")";
    if (row.paramOwner != nullptr) s += std::string(" ") + row.paramOwner;
    out.push_back(s);
  }
  return out;
}

TEST(BuiltinTables, MathStringCommandsInRegistrationOrder) {
  // Whole vectors are compared, so a renamed, reordered, added or dropped row fails the test.
  // Names must keep their exact letter case.
  const std::vector<std::string> expected = {
      "PI 5 ()",          "EXP 5 (5)",          "SIN 5 (5)",          "random 11 (11)",
      "cos 5 (5)",        "ln 5 (5)",           "log10 5 (5)",        "log2 5 (5)",
      "abs 5 (5)",        "arctan 5 (5)",       "sqr 5 (5)",          "sqrt 5 (5)",
      "tan 5 (5)",        "cotan 5 (5)",        "arcsin 5 (5) arcSin", "arccos 5 (5)",
      "chr 12 (10)",      "ord 10 (12)",        "trunc 11 (5)",       "round 11 (5)",
      "copy 2 (2,10,10)", "length 10 (2)",      "insert 0 (2,&2,8)",  "delete 0 (&2,8,8)",
      "pos 10 (2,2)",     "val 8 (2,&5)",       "str 0 (5,&2)",       "getmem 1 (11)",
      "freemem 0 (1,11)",
  };
  EXPECT_EQ(Signatures(MathStringCommands()), expected);
}

TEST(BuiltinTables, DirDateCommandsInRegistrationOrder) {
  // In the getDate, setDate, gettime and setTime rows every parameter is by reference, and
  // julToGreg returns through its last three.
  const std::vector<std::string> expected = {
      "chdir 10 (2)",
      "getdir 2 (10) getDir",
      "mkdir 10 (2) mkDir",
      "rmDir 10 (2)",
      "getDate 0 (&9,&9,&9,&9)",
      "setDate 0 (&9,&9,&9)",
      "gettime 0 (&9,&9,&9,&9)",
      "setTime 0 (&9,&9,&9,&9)",
      "gregToJul 11 (11,11,11)",
      "julToGreg 0 (11,&11,&11,&11)",
  };
  EXPECT_EQ(Signatures(DirDateCommands()), expected);
}

TEST(BuiltinTables, EveryRowHasACallback) {
  // A null callback would still pass the signature tests, so each row of both tables is checked on
  // its own and named on failure.
  for (auto table : {MathStringCommands(), DirDateCommands()}) {
    for (const CommandSpec& row : table) EXPECT_NE(row.callback, nullptr) << row.name;
  }
}

}  // namespace
}  // namespace vortan
