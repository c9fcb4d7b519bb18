// The interpreter's tables: the order of their keys, names cut to their field width, and
// the shortcuts the interpreter looks records up with.
#include "tables/records.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vortan {
namespace {

// FullScan visits the records in key order, so the collected line numbers show how the keys
// compare.
std::vector<int> ScanLines(CodeTable& t) {
  std::vector<int> keys;
  t.FullScan([&](const CodeRecord& r) { keys.push_back(r.lineNumber); });
  return keys;
}

// Integer keys: 16- and 32-bit fields compare signed, the parameter number unsigned.
TEST(RecordKeyOrder, CodeLinesCompareAsSigned32Bit) {
  CodeTable t("CODE");
  // -2147483647 - 1 spells INT_MIN, because 2147483648 is not an int literal. Sorting negatives
  // first shows the key compares as signed, not by raw bytes.
  for (int line : {70000, -5, 0, 1, -70000, 2147483647, -2147483647 - 1}) t.StoreLine(line);
  EXPECT_EQ(ScanLines(t), (std::vector<int>{-2147483647 - 1, -70000, -5, 0, 1, 70000, 2147483647}));
}

TEST(RecordKeyOrder, VariableScopesCompareAsSigned16Bit) {
  VariableTable t("VAR");
  // Every record has the name "X", so the scope alone decides the order. The six distinct scopes
  // give six records.
  for (int scope : {3, -1, 0, 32767, -32768, 1}) {
    t.current.varName.Set("X");
    t.current.scope = static_cast<int16_t>(scope);
    t.Store();
  }
  std::vector<int> scopes;
  t.FullScan([&](const VariableRecord& r) { scopes.push_back(r.scope); });
  EXPECT_EQ(scopes, (std::vector<int>{-32768, -1, 0, 1, 3, 32767}));
}

// The scope is the first key: every global sorts before every local, whatever the names.
TEST(RecordKeyOrder, VariablesOrderByScopeThenName) {
  VariableTable t("VAR");
  // The records are stored out of order. The expected scan sorts by scope first and then by name.
  const std::pair<int16_t, const char*> stored[] = {{2, "A"}, {-1, "Z"}, {1, "B"}, {-1, "A"}, {1, "A"}};
  for (auto [scope, name] : stored) {
    t.current.scope = scope;
    t.current.varName.Set(name);
    t.Store();
  }
  std::vector<std::string> order;
  t.FullScan([&](const VariableRecord& r) { order.push_back(std::to_string(r.scope) + r.varName.Str()); });
  EXPECT_EQ(order, (std::vector<std::string>{"-1A", "-1Z", "1A", "1B", "2A"}));
}

TEST(RecordKeyOrder, LoopLevelsCompareAsSigned16Bit) {
  LoopTable t("LOOP");
  // 300 fits in 16 bits, and -1 sorts first, so the comparison is signed and not done on single
  // bytes.
  for (int level : {2, -1, 1, 300}) {
    t.current.loopLevel = static_cast<int16_t>(level);
    t.Store();
  }
  std::vector<int> levels;
  t.FullScan([&](const LoopRecord& r) { levels.push_back(r.loopLevel); });
  EXPECT_EQ(levels, (std::vector<int>{-1, 1, 2, 300}));
}

TEST(RecordKeyOrder, ParamNumbersCompareUnsigned) {
  ParamTable t("PRM");
  // 128, 200 and 255 sort after 127, which only an unsigned comparison gives. 129 was never
  // stored, so FindParam misses it.
  for (int number : {200, 1, 128, 100, 255, 127}) {
    t.current.routineName.Set("F");
    t.current.paramNumber = static_cast<uint8_t>(number);
    t.Store();
  }
  std::vector<int> numbers;
  t.FullScan([&](const ParamRecord& r) { numbers.push_back(r.paramNumber); });
  EXPECT_EQ(numbers, (std::vector<int>{1, 100, 127, 128, 200, 255}));
  EXPECT_TRUE(t.FindParam("F", 200));
  EXPECT_TRUE(t.FindParam("F", 1));
  EXPECT_FALSE(t.FindParam("F", 129));
}

// "Look" is keyed by the decimal text of the line number, so its scan runs in text order.
TEST(RecordLook, LinesAreScannedInTheOrderOfTheirDecimalText) {
  struct Case {
    std::vector<int> lines;
    std::vector<int> scanned;
  };
  const Case cases[] = {
      {{9, 10, 100}, {10, 100, 9}},
      {{20, 100, 3}, {100, 20, 3}},
  };
  for (const Case& c : cases) {
    // A fresh table for each case. The key is the decimal text passed to StoreLabel: "10" < "100"
    // < "9". lineNumber is 16-bit, so only lines up to 32767 fit.
    LabelTable look("Look");
    for (int line : c.lines) {
      look.current.lineNumber = static_cast<int16_t>(line);
      look.StoreLabel(std::to_string(line), "");
    }
    std::vector<int> scanned;
    look.FullScan([&](const LabelRecord& r) {
      // Checks that each record's key text still matches the line number stored with it.
      EXPECT_EQ(r.labelName.Str(), std::to_string(r.lineNumber));
      scanned.push_back(r.lineNumber);
    });
    EXPECT_EQ(scanned, c.scanned);
  }
}

TEST(RecordLabels, SameLabelInTwoRoutinesIsTwoRecords) {
  LabelTable t("LBL");
  t.current.lineNumber = 5;
  t.StoreLabel("AGAIN", "FIRST");
  t.current.lineNumber = 9;
  t.StoreLabel("AGAIN", "SECOND");
  t.current.lineNumber = 12;
  t.StoreLabel("AGAIN", "FIRST");
  std::vector<int> lines;
  t.FullScan([&](const LabelRecord& r) { lines.push_back(r.lineNumber); });
  EXPECT_EQ(lines, (std::vector<int>{12, 9}));
}

// Names are cut to their field width when they are put into a key, so names that agree in
// their first 30 characters (keywords: 20) are one key.
TEST(RecordNameWidth, VariableNamesAreSignificantTo30Characters) {
  const std::string a30(30, 'A');
  struct Case {
    std::string stored, looked;
    bool found;
  };
  // 31-character names that differ only in the 31st character are one key. A difference at
  // character 30, or a 29-character name, is a different key.
  const Case cases[] = {
      {a30 + "X", a30 + "Y", true},
      {a30, a30 + "LONGER", true},
      {a30 + "X", a30, true},
      {a30.substr(0, 29) + "B", a30, false},
      {a30.substr(0, 29), a30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored + " / " + c.looked);
    VariableTable t("VAR");
    t.current.scope = -1;
    t.current.varName.Set(c.stored);
    t.current.varType = 8;
    t.Store();
    EXPECT_EQ(t.FindVariable(-1, c.looked), c.found);
  }
}

// The second Store has the same first 30 characters, so it overwrites the first record: one
// record, the second type, and the name cut to 30 characters.
TEST(RecordNameWidth, StoringALongerNameReplacesTheSameVariable) {
  const std::string a30(30, 'V');
  VariableTable t("VAR");
  for (const char* suffix : {"ONE", "TWO"}) {
    t.current.scope = -1;
    t.current.varName.Set(a30 + suffix);
    t.current.varType = suffix[0] == 'O' ? 8 : 2;
    t.Store();
  }
  // TakeCount fills recordCount. The field is only read after calling it.
  t.TakeCount();
  EXPECT_EQ(t.recordCount, 1);
  ASSERT_TRUE(t.FindVariable(-1, a30));
  EXPECT_EQ(t.current.varType, 2);
  EXPECT_EQ(t.current.varName.Str(), a30);
}

TEST(RecordNameWidth, KeywordsAreSignificantTo20Characters) {
  const std::string k20(20, 'K');
  struct Case {
    std::string stored, looked;
    bool found;
  };
  // "WHIL" misses "WHILE": lookup matches the cut key exactly and does no prefix matching.
  const Case cases[] = {
      {k20 + "EXTRA", k20, true},
      {k20, k20 + "MORE", true},
      {k20.substr(0, 19) + "J", k20, false},
      {"WHILE", "WHIL", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored + " / " + c.looked);
    KeywordTable t("CMD");
    t.current.tokenCode = 26;
    t.StoreKeyword(c.stored);
    // tokenCode is cleared before the lookup, so a 26 afterwards must have come from the stored
    // record.
    t.current.tokenCode = 0;
    ASSERT_EQ(t.FindKeyword(c.looked), c.found);
    if (c.found) {
      EXPECT_EQ(t.current.tokenCode, 26);
    }
  }
}

TEST(RecordNameWidth, RoutineAndLocalNamesAreSignificantTo30Characters) {
  const std::string r30(30, 'R');
  RoutineTable routines("PRC");
  routines.current.routineName.Set(r30 + "ONE");
  routines.current.paramCount = 2;
  routines.Store();
  // paramCount is cleared first, so the 2 seen after FindRoutine comes from the record that
  // matched on the first 30 characters.
  routines.current.paramCount = 0;
  ASSERT_TRUE(routines.FindRoutine(r30 + "TWO"));
  EXPECT_EQ(routines.current.paramCount, 2);

  LocalNameTable locals("LCL");
  // The local name list cuts at 30 characters too. Both names become one record.
  locals.StoreName(r30 + "ONE");
  locals.StoreName(r30 + "TWO");
  locals.TakeCount();
  EXPECT_EQ(locals.recordCount, 1);
}

TEST(RecordVariables, GlobalAndLocalOfTheSameNameAreTwoRecords) {
  VariableTable t("VAR");
  // Same name, different scope, so two records. RemoveVariable deletes only the record whose scope
  // matches, and the global keeps its type.
  const std::pair<int16_t, int16_t> stored[] = {{-1, 8}, {3, 2}};  // scope, type
  for (auto [scope, type] : stored) {
    t.current.scope = scope;
    t.current.varName.Set("COUNT");
    t.current.varType = type;
    t.Store();
  }
  t.TakeCount();
  EXPECT_EQ(t.recordCount, 2);
  ASSERT_TRUE(t.FindVariable(3, "COUNT"));
  EXPECT_EQ(t.current.varType, 2);
  ASSERT_TRUE(t.FindVariable(-1, "COUNT"));
  EXPECT_EQ(t.current.varType, 8);

  t.RemoveVariable(3, "COUNT");
  EXPECT_FALSE(t.FindVariable(3, "COUNT"));
  ASSERT_TRUE(t.FindVariable(-1, "COUNT"));
  EXPECT_EQ(t.current.varType, 8);
  t.TakeCount();
  EXPECT_EQ(t.recordCount, 1);
}

TEST(RecordVariables, LocalsOfAReturningCallAreRemovedThroughItsNameList) {
  VariableTable vars("VAR");
  LocalNameTable locals("LCL");
  const std::pair<int16_t, const char*> stored[] = {{-1, "I"}, {2, "I"}, {2, "J"}, {1, "J"}};
  for (auto [scope, name] : stored) {
    vars.current.scope = scope;
    vars.current.varName.Set(name);
    vars.Store();
    if (scope == 2) locals.StoreName(name);
  }
  locals.FullScan([&](const LocalNameRecord& r) { vars.RemoveVariable(2, r.varName.View()); });
  std::vector<std::string> left;
  vars.FullScan([&](const VariableRecord& r) { left.push_back(std::to_string(r.scope) + r.varName.Str()); });
  EXPECT_EQ(left, (std::vector<std::string>{"-1I", "1J"}));
}

TEST(RecordParams, FindParamNeedsBothRoutineAndNumber) {
  ParamTable t("PRM");
  const std::tuple<const char*, uint8_t, int16_t> stored[] = {{"ONE", 1, 8}, {"TWO", 1, 5}, {"TWO", 2, 2}};
  for (auto [routine, number, type] : stored) {
    t.current.routineName.Set(routine);
    t.current.paramNumber = number;
    t.current.paramType = type;
    t.Store();
  }
  struct Case {
    const char* routine;
    uint8_t number;
    bool found;
    int16_t type;
  };
  // Both the routine name and the number must match exactly: "ON" does not match "ONE", and number
  // 0 was never stored. paramType is reset to 0 before each lookup, so a miss is expected to leave
  // it at 0.
  const Case cases[] = {
      {"ONE", 1, true, 8}, {"ONE", 2, false, 0}, {"TWO", 2, true, 2}, {"ON", 1, false, 0}, {"TWO", 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.number));
    t.current.paramType = 0;
    ASSERT_EQ(t.FindParam(c.routine, c.number), c.found);
    EXPECT_EQ(t.current.paramType, c.type);
  }
}

// A routine declared again keeps parameter records it no longer declares.
TEST(RecordParams, RedeclaredParametersReplaceOnlyTheirOwnNumbers) {
  ParamTable t("PRM");
  // Numbers start at 1 on each declaration. The second declaration overwrites numbers 1 and 2,
  // while number 3 ("C") stays.
  auto declare = [&](std::vector<const char*> names) {
    uint8_t number = 0;
    for (const char* name : names) {
      t.current.routineName.Set("DRAW");
      t.current.paramNumber = ++number;
      t.current.paramName.Set(name);
      t.Store();
    }
  };
  declare({"A", "B", "C"});
  declare({"X", "Y"});
  std::vector<std::string> names;
  t.FullScan([&](const ParamRecord& r) { names.push_back(r.paramName.Str()); });
  EXPECT_EQ(names, (std::vector<std::string>{"X", "Y", "C"}));
}

TEST(RecordObjects, ObjectNamesKeepTheirLetterCase) {
  ObjectTable t("OBJ");
  // The names differ only in letter case and become two records. "Cube" sorts first because 'C'
  // comes before 'c' in byte order, and "CUBE" is not found.
  const char* names[] = {"cube", "Cube"};
  for (const char* name : names) {
    t.current.objectName.Set(name);
    t.current.object = nullptr;
    t.Store();
  }
  std::vector<std::string> scanned;
  t.FullScan([&](const ObjectRecord& r) { scanned.push_back(r.objectName.Str()); });
  EXPECT_EQ(scanned, (std::vector<std::string>{"Cube", "cube"}));
  EXPECT_TRUE(t.FindObject("Cube"));
  EXPECT_FALSE(t.FindObject("CUBE"));
}

TEST(RecordCode, StoredLineTextIsFoundByLineNumber) {
  const std::string first = "PROC MAIN", second = "ENDPROC";
  CodeTable t("CODE");
  t.current.lineText = &second;
  t.StoreLine(2);
  t.current.lineText = &first;
  t.StoreLine(1);
  t.current.lineText = nullptr;
  ASSERT_TRUE(t.FindLine(2));
  EXPECT_EQ(t.current.lineText, &second);
  EXPECT_FALSE(t.FindLine(3));
  EXPECT_EQ(t.current.lineText, &second);  // a miss leaves the rest of current alone
}

TEST(RecordRoutines, RemovedRoutineIsNoLongerFound) {
  RoutineTable t("PRC");
  for (const char* name : {"MAIN", "HELPER"}) {
    t.current.routineName.Set(name);
    t.Store();
  }
  t.RemoveRoutine("HELPER");
  // Removing a name that was never stored is accepted, and MAIN is still found afterwards.
  t.RemoveRoutine("MISSING");
  EXPECT_FALSE(t.FindRoutine("HELPER"));
  EXPECT_TRUE(t.FindRoutine("MAIN"));
}

TEST(RecordLoops, RemovedLevelIsNoLongerFound) {
  LoopTable t("LOOP");
  for (int16_t level : {1, 2}) {
    t.current.loopLevel = level;
    // The two levels get different kinds, so the kind read back shows which record FindLoop found.
    t.current.loopKind = static_cast<int16_t>(level == 1 ? 26 : 25);
    t.Store();
  }
  t.RemoveLoop(2);
  EXPECT_FALSE(t.FindLoop(2));
  ASSERT_TRUE(t.FindLoop(1));
  EXPECT_EQ(t.current.loopKind, 26);
}

}  // namespace
}  // namespace vortan
