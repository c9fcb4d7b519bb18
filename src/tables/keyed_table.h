// The keyed table engine: fixed-size records kept in key order, worked through one record
// buffer. A caller writes the key fields into `current` and calls Find, Store or Remove;
// after a successful Find the whole stored record stands in `current`. A full scan visits
// every record in key order through the window previous/current/lookahead.
//
// A record type R is trivially copyable, starts with `int16_t marker` and provides
// `static int CompareKeys(const R& a, const R& b)` (negative, zero, positive).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/exit.h"

namespace vortan {

inline constexpr int kTableCapacityLimit = 16380;
inline constexpr int kTableInitialCapacity = 50;
inline constexpr int kTableGrowth = 10;

template <class R>
class KeyedTable {
  static_assert(std::is_trivially_copyable_v<R>);

 public:
  explicit KeyedTable(std::string_view name) : tableName(name.substr(0, 38)) {
    index_.reserve(kTableInitialCapacity);
  }

  std::string tableName;
  R current{};
  R previous{};
  R lookahead{};
  R transfer{};
  int32_t recordCount = 0;

  bool Find() {
    current.marker = -1;
    transfer = current;
    auto [pos, found] = Search(current);
    if (found) current = index_[pos];
    return found;
  }

  void Store() {
    current.marker = -1;
    transfer = current;
    auto [pos, found] = Search(transfer);
    if (found) {
      index_[pos] = transfer;
    } else {
      Insert(pos, transfer);
    }
    ++generation_;
  }

  bool Remove() {
    current.marker = -1;
    transfer = current;
    auto [pos, found] = Search(transfer);
    if (found) {
      index_.erase(index_.begin() + static_cast<std::ptrdiff_t>(pos));
      ++generation_;
    }
    return found;
  }

  // Sequential reading.
  void Rewind() {
    scanPosition_ = 0;
    endReached_ = false;
  }
  void ShiftWindow() {
    R oldPrevious = previous;
    previous = current;
    current = lookahead;
    lookahead = oldPrevious;
  }
  void Next() {
    ShiftWindow();
    ++scanPosition_;
    if (scanPosition_ == static_cast<int>(index_.size())) {
      if (endReached_) Terminate(8);
      endReached_ = true;
    }
    transfer = RecordAt(scanPosition_ - 1);
    lookahead = transfer;
  }
  bool AtEnd() const { return scanPosition_ >= static_cast<int>(index_.size()); }
  void TakeCount() { recordCount = static_cast<int32_t>(index_.size()); }
  int32_t RecordIndex() const { return scanPosition_ - 1; }

  // The full-scan protocol: visits every record in key order, each once, in `current`.
  // The visitor must not store into or remove from this table.
  template <class Visit>
  void FullScan(Visit&& visit) {
    TakeCount();
    if (recordCount == 0) return;
    Rewind();
    Next();
    while (!AtEnd()) {
      Next();
      visit(current);
    }
    ShiftWindow();
    visit(current);
  }

  void Clear() {
    index_.clear();
    ++generation_;
  }
  // Appends a copy of `transfer` after the last record, without sorting.
  void Append() {
    Insert(index_.size(), transfer);
    ++generation_;
  }
  size_t Size() const { return index_.size(); }
  // Changes whenever a record is stored, removed or the table is cleared, so that a look-up
  // remembered together with the generation it was made in stays valid while they match.
  uint64_t Generation() const { return generation_; }

  // Record files: records back to back in key order, marker included, no header.
  bool SaveToFile(const std::string& fileName) {
    std::FILE* f = std::fopen(fileName.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (const R& r : index_) ok = ok && std::fwrite(&r, sizeof(R), 1, f) == 1;
    if (!index_.empty()) current = index_.back();
    return std::fclose(f) == 0 && ok;
  }
  bool LoadFromFile(const std::string& fileName) {
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) return false;
    while (std::fread(&current, sizeof(R), 1, f) == 1) {
      transfer = current;
      Append();
    }
    std::fclose(f);
    return true;
  }

 private:
  struct SearchResult {
    size_t pos;
    bool found;
  };

  // Binary search: the position of the equal record, or where one with this key belongs.
  SearchResult Search(const R& key) const {
    size_t low = 0, high = index_.size();
    while (low < high) {
      size_t middle = (low + high) / 2;
      int c = R::CompareKeys(index_[middle], key);
      if (c < 0) {
        low = middle + 1;
      } else if (c == 0) {
        return {middle, true};
      } else {
        high = middle;
      }
    }
    return {low, false};
  }

  void Insert(size_t pos, const R& record) {
    if (index_.size() >= static_cast<size_t>(kTableCapacityLimit)) RunTimeError(RunTimeFault::kTableFull);
    if (index_.size() == index_.capacity()) index_.reserve(index_.size() + kTableGrowth);
    index_.insert(index_.begin() + static_cast<std::ptrdiff_t>(pos), record);
  }

  const R& RecordAt(int i) const {
    if (i < 0 || i >= static_cast<int>(index_.size())) RunTimeError(RunTimeFault::kIndexOutOfRange);
    return index_[static_cast<size_t>(i)];
  }

  std::vector<R> index_;
  int scanPosition_ = 0;
  bool endReached_ = false;
  uint64_t generation_ = 0;
};

}  // namespace vortan
