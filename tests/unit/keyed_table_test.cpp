// The table engine: keyed find/store/remove through `current`, key order, the full-scan
// window, the capacity limit, the scan faults and record files.
#include "tables/keyed_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/exit.h"
#include "base/pstring.h"

namespace vortan {
namespace {

// A small record keyed by text, with one field that is not part of the key.
struct Entry {
  int16_t marker;
  PString<10> name;
  int32_t payload;
  static int CompareKeys(const Entry& a, const Entry& b) { return Compare(a.name, b.name); }
};

using EntryTable = KeyedTable<Entry>;

void Put(EntryTable& t, const std::string& name, int32_t payload = 0) {
  t.current.name.Set(name);
  t.current.payload = payload;
  t.Store();
}

bool Has(EntryTable& t, const std::string& name) {
  t.current.name.Set(name);
  return t.Find();
}

std::vector<std::string> ScanNames(EntryTable& t) {
  std::vector<std::string> names;
  t.FullScan([&](const Entry& e) { names.push_back(e.name.Str()); });
  return names;
}

std::vector<std::pair<std::string, int32_t>> ScanEntries(EntryTable& t) {
  std::vector<std::pair<std::string, int32_t>> entries;
  t.FullScan([&](const Entry& e) { entries.emplace_back(e.name.Str(), e.payload); });
  return entries;
}

struct Ending {
  int code;
  std::string output;
};

// Runs an action that must end the program and reports how it ended.
Ending EndingOf(const std::function<void()>& action) {
  testing::internal::CaptureStdout();
  int code = -1;
  try {
    action();
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  return {code, testing::internal::GetCapturedStdout()};
}

TEST(KeyedTableFind, EmptyTableFindsNothingAndKeepsTheKey) {
  EntryTable t("T");
  t.current.name.Set("KEY");
  t.current.payload = 77;
  EXPECT_FALSE(t.Find());
  EXPECT_EQ(t.current.name.Str(), "KEY");
  EXPECT_EQ(t.current.payload, 77);
  EXPECT_EQ(t.current.marker, -1);
}

TEST(KeyedTableFind, MissLeavesCurrentAndHitLoadsWholeRecord) {
  EntryTable t("T");
  Put(t, "A", 1);
  Put(t, "C", 3);

  t.current.name.Set("B");
  t.current.payload = 99;
  EXPECT_FALSE(t.Find());
  EXPECT_EQ(t.current.name.Str(), "B");
  EXPECT_EQ(t.current.payload, 99);

  t.current.name.Set("C");
  t.current.payload = 0;
  ASSERT_TRUE(t.Find());
  EXPECT_EQ(t.current.payload, 3);
}

TEST(KeyedTableStore, SameKeyReplacesTheRecord) {
  EntryTable t("T");
  Put(t, "K", 1);
  Put(t, "K", 2);
  t.TakeCount();
  EXPECT_EQ(t.recordCount, 1);
  t.current.payload = 0;
  ASSERT_TRUE(Has(t, "K"));
  EXPECT_EQ(t.current.payload, 2);
}

TEST(KeyedTableStore, ReplacementKeepsItsPlaceInKeyOrder) {
  EntryTable t("T");
  for (const char* n : {"A", "B", "C"}) Put(t, n, 1);
  Put(t, "B", 2);
  using Row = std::pair<std::string, int32_t>;
  EXPECT_EQ(ScanEntries(t), (std::vector<Row>{{"A", 1}, {"B", 2}, {"C", 1}}));
}

TEST(KeyedTableStore, StoredRecordsCarryTheMarker) {
  EntryTable t("T");
  t.current.marker = 5;
  t.current.name.Set("A");
  t.Store();
  EXPECT_EQ(t.current.marker, -1);
  t.current.marker = 0;
  ASSERT_TRUE(Has(t, "A"));
  EXPECT_EQ(t.current.marker, -1);
}

TEST(KeyedTableOrder, KeysStoredOutOfOrderAreScannedInOrder) {
  EntryTable t("T");
  for (const char* n : {"C", "A", "B"}) Put(t, n);
  EXPECT_EQ(ScanNames(t), (std::vector<std::string>{"A", "B", "C"}));
}

// Text keys compare by unsigned character code, case-sensitively, shorter first on a
// common prefix.
TEST(KeyedTableOrder, TextKeysCompareByCharacterCode) {
  struct Case {
    std::string lower, higher;
  };
  const Case cases[] = {
      {"B", "a"},        // upper case before lower case
      {"AB", "ABC"},     // a prefix sorts first
      {"10", "9"},       // digits are characters, not numbers
      {"", "A"},         // the empty key is the smallest
      {"z", "\xE9"},     // codes above 127 are not negative
      {"ABD", "AC"},     // the first differing character decides, not the length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.lower + "' < '" + c.higher + "'");
    EntryTable t("T");
    Put(t, c.higher);
    Put(t, c.lower);
    EXPECT_EQ(ScanNames(t), (std::vector<std::string>{c.lower, c.higher}));
    EXPECT_TRUE(Has(t, c.lower));
    EXPECT_TRUE(Has(t, c.higher));
  }
}

TEST(KeyedTableOrder, ManyKeysInScrambledOrderAreFoundAndScannedInOrder) {
  EntryTable t("T");
  std::vector<std::string> sorted;
  for (int i = 0; i < 200; ++i) sorted.push_back(std::to_string(1000 + i));
  for (int i = 0; i < 200; ++i) Put(t, sorted[(i * 37) % 200], 1000 + (i * 37) % 200);
  EXPECT_EQ(ScanNames(t), sorted);
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(Has(t, sorted[i])) << sorted[i];
    EXPECT_EQ(t.current.payload, 1000 + i);
  }
}

TEST(KeyedTableRemove, MissingKeyReturnsFalseAndKeepsTheCount) {
  EntryTable t("T");
  Put(t, "A");
  Put(t, "C");
  t.current.name.Set("B");
  EXPECT_FALSE(t.Remove());
  t.TakeCount();
  EXPECT_EQ(t.recordCount, 2);
}

TEST(KeyedTableRemove, RemovedKeyIsNoLongerFound) {
  EntryTable t("T");
  for (const char* n : {"A", "B", "C"}) Put(t, n);
  t.current.name.Set("B");
  t.current.payload = 42;
  EXPECT_TRUE(t.Remove());
  EXPECT_EQ(t.current.payload, 42);  // nothing is copied into current
  EXPECT_FALSE(Has(t, "B"));
  EXPECT_EQ(ScanNames(t), (std::vector<std::string>{"A", "C"}));
  t.current.name.Set("B");
  EXPECT_FALSE(t.Remove());
}

TEST(KeyedTableFullScan, VisitsEveryRecordOnceInOrder) {
  struct Case {
    std::vector<std::string> stored;
    std::vector<std::string> visited;
  };
  const Case cases[] = {
      {{}, {}},
      {{"ONLY"}, {"ONLY"}},
      {{"B", "A"}, {"A", "B"}},
      {{"E", "B", "D", "A", "C"}, {"A", "B", "C", "D", "E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.size());
    EntryTable t("T");
    for (const std::string& n : c.stored) Put(t, n);
    EXPECT_EQ(ScanNames(t), c.visited);
    EXPECT_EQ(t.recordCount, static_cast<int32_t>(c.visited.size()));
  }
}

TEST(KeyedTableFullScan, RepeatsAfterRecordsWereAdded) {
  EntryTable t("T");
  Put(t, "B");
  EXPECT_EQ(ScanNames(t), (std::vector<std::string>{"B"}));
  Put(t, "A");
  Put(t, "C");
  EXPECT_EQ(ScanNames(t), (std::vector<std::string>{"A", "B", "C"}));
}

// The window after k calls of Next: lookahead holds record k, current record k-1 and
// previous record k-2 (records counted from 1 in key order).
TEST(KeyedTableWindow, NextMovesTheWindowByOneRecord) {
  EntryTable t("T");
  for (const char* n : {"R4", "R2", "R1", "R3"}) Put(t, n);
  t.Rewind();
  EXPECT_FALSE(t.AtEnd());
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    t.Next();
    EXPECT_EQ(t.RecordIndex(), k - 1);
    EXPECT_EQ(t.lookahead.name.Str(), "R" + std::to_string(k));
    if (k >= 2) {
      EXPECT_EQ(t.current.name.Str(), "R" + std::to_string(k - 1));
    }
    if (k >= 3) {
      EXPECT_EQ(t.previous.name.Str(), "R" + std::to_string(k - 2));
    }
    EXPECT_EQ(t.AtEnd(), k == 4);
  }
  t.ShiftWindow();
  EXPECT_EQ(t.current.name.Str(), "R4");
  EXPECT_EQ(t.previous.name.Str(), "R3");
}

TEST(KeyedTableWindow, RewindStartsAgainFromTheFirstRecord) {
  EntryTable t("T");
  for (const char* n : {"A", "B"}) Put(t, n);
  t.Rewind();
  t.Next();
  t.Next();
  ASSERT_TRUE(t.AtEnd());
  t.Rewind();
  EXPECT_FALSE(t.AtEnd());
  t.Next();
  EXPECT_EQ(t.lookahead.name.Str(), "A");
}

TEST(KeyedTableWindow, KeyedOperationsLeaveTheScanPosition) {
  EntryTable t("T");
  for (const char* n : {"A", "B", "C"}) Put(t, n);
  t.Rewind();
  t.Next();
  Has(t, "C");
  Put(t, "B", 5);
  t.Next();
  EXPECT_EQ(t.RecordIndex(), 1);
  EXPECT_EQ(t.current.name.Str(), "A");
  EXPECT_EQ(t.lookahead.name.Str(), "B");
  EXPECT_EQ(t.lookahead.payload, 5);
}

TEST(KeyedTableFaults, NextPastTheEndIsRunTimeError213) {
  struct Case {
    const char* what;
    std::vector<std::string> stored;
  };
  const Case cases[] = {
      {"empty table", {}},
      {"one record", {"A"}},
      {"three records", {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryTable t("T");
    for (const std::string& n : c.stored) Put(t, n);
    t.Rewind();
    while (!t.AtEnd()) t.Next();
    Ending end = EndingOf([&] { t.Next(); });
    EXPECT_EQ(end.code, 213);
    EXPECT_EQ(end.output, "Runtime error 213\n");
  }
}

// A pass that reached the end without a Rewind, then records added: arriving at the last
// record again halts at once with exit code 8 and says nothing.
TEST(KeyedTableFaults, NextReachingTheEndTwiceWithoutRewindHaltsWithCode8) {
  EntryTable t("T");
  Put(t, "A");
  t.Rewind();
  t.Next();
  ASSERT_TRUE(t.AtEnd());
  Put(t, "B");
  Put(t, "C");
  ASSERT_FALSE(t.AtEnd());
  t.Next();  // fetches B: not the last record yet
  EXPECT_EQ(t.lookahead.name.Str(), "B");
  Ending end = EndingOf([&] { t.Next(); });
  EXPECT_EQ(end.code, 8);
  EXPECT_EQ(end.output, "");
}

TEST(KeyedTableFaults, Record16381IsRunTimeError214) {
  EntryTable t("T");
  for (int i = 0; i < kTableCapacityLimit; ++i) {
    std::string digits = std::to_string(i);
    Put(t, std::string(5 - digits.size(), '0') + digits, i);  // ascending keys append cheaply
  }
  t.TakeCount();
  ASSERT_EQ(t.recordCount, 16380);

  // A full table still replaces records whose key it holds.
  Put(t, "00100", -1);
  ASSERT_TRUE(Has(t, "00100"));
  EXPECT_EQ(t.current.payload, -1);

  Ending end = EndingOf([&] { Put(t, "X"); });
  EXPECT_EQ(end.code, 214);
  EXPECT_EQ(end.output, "Runtime error 214\n");
  t.TakeCount();
  EXPECT_EQ(t.recordCount, 16380);
  EXPECT_FALSE(Has(t, "X"));
}

class KeyedTableFiles : public testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path_); }
  std::string path_ = testing::TempDir() + "keyed_table_test_records.dat";
};

TEST_F(KeyedTableFiles, SavedRecordsLoadIntoAnEmptyTableInTheSameOrder) {
  EntryTable saved("SAVED");
  const std::pair<const char*, int32_t> rows[] = {{"D", 4}, {"B", 2}, {"E", 5}, {"A", 1}, {"C", 3}};
  for (auto [n, p] : rows) Put(saved, n, p);
  ASSERT_TRUE(saved.SaveToFile(path_));
  EXPECT_EQ(std::filesystem::file_size(path_), 5 * sizeof(Entry));  // no header, no trailer

  EntryTable loaded("LOADED");
  ASSERT_TRUE(loaded.LoadFromFile(path_));
  EXPECT_EQ(ScanEntries(loaded), ScanEntries(saved));
  // The loaded index is in key order, so keyed lookups work on it.
  for (auto [n, p] : rows) {
    ASSERT_TRUE(Has(loaded, n)) << n;
    EXPECT_EQ(loaded.current.payload, p);
  }
}

TEST_F(KeyedTableFiles, EmptyTableSavesAnEmptyFile) {
  EntryTable saved("SAVED");
  ASSERT_TRUE(saved.SaveToFile(path_));
  EXPECT_EQ(std::filesystem::file_size(path_), 0u);
  EntryTable loaded("LOADED");
  ASSERT_TRUE(loaded.LoadFromFile(path_));
  EXPECT_EQ(ScanNames(loaded), std::vector<std::string>{});
}

TEST_F(KeyedTableFiles, SavingAgainReplacesTheFile) {
  EntryTable first("FIRST");
  for (const char* n : {"A", "B", "C"}) Put(first, n);
  ASSERT_TRUE(first.SaveToFile(path_));
  EntryTable second("SECOND");
  Put(second, "Z", 26);
  ASSERT_TRUE(second.SaveToFile(path_));

  EntryTable loaded("LOADED");
  ASSERT_TRUE(loaded.LoadFromFile(path_));
  using Row = std::pair<std::string, int32_t>;
  EXPECT_EQ(ScanEntries(loaded), (std::vector<Row>{{"Z", 26}}));
}

// Look-ups remembered by callers stay valid only while the generation is unchanged, so every
// change of the stored records must move it and nothing else may.
TEST(KeyedTableGeneration, MovesExactlyWhenTheStoredRecordsChange) {
  struct Case {
    const char* what;
    std::function<void(EntryTable&)> action;
    bool changes;
  };
  const Case cases[] = {
      {"store of a new key", [](EntryTable& t) { Put(t, "NEW"); }, true},
      {"store over a stored key", [](EntryTable& t) { Put(t, "B", 9); }, true},
      {"remove of a stored key", [](EntryTable& t) { t.current.name.Set("B"); t.Remove(); }, true},
      {"clear", [](EntryTable& t) { t.Clear(); }, true},
      {"append", [](EntryTable& t) { t.transfer.name.Set("Z"); t.Append(); }, true},
      {"find", [](EntryTable& t) { Has(t, "B"); }, false},
      {"remove of a missing key", [](EntryTable& t) { t.current.name.Set("Q"); t.Remove(); }, false},
      {"full scan", [](EntryTable& t) { ScanNames(t); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryTable t("T");
    for (const char* n : {"A", "B", "C"}) Put(t, n);
    uint64_t before = t.Generation();
    c.action(t);
    EXPECT_EQ(t.Generation() != before, c.changes);
  }
}

}  // namespace
}  // namespace vortan
