// Calls a built-in command's callback directly, with argument storage the test owns, the way
// the call mechanism does: one reference per parameter in ArgList, the result in ResultArea.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/float48.h"
#include "base/pstring.h"
#include "builtins/libraries.h"
#include "interp/registry.h"

namespace vortan::testing_support {

// A linear search by exact, case-sensitive name; it gives nullptr when no row matches, which
// Invoke turns into false.
inline const CommandSpec* FindCommand(std::span<const CommandSpec> table,
                                      std::string_view name) {
  for (const CommandSpec& row : table) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

// Keeps one heap slot per argument, in the order the arguments were added. The slots outlive the
// call, so by-reference outputs can be read back by index afterwards.
class BuiltinCall {
 public:
  explicit BuiltinCall(std::span<const CommandSpec> table) : table_(table) {}

  BuiltinCall& Real(double v) { return Add(Float48::FromDouble(v)); }
  BuiltinCall& Integer(int16_t v) { return Add(v); }
  BuiltinCall& Word(uint16_t v) { return Add(v); }
  BuiltinCall& Byte(uint8_t v) { return Add(v); }
  BuiltinCall& Longint(int32_t v) { return Add(v); }
  BuiltinCall& Char(char v) { return Add(v); }
  BuiltinCall& Pointer(uint32_t v) { return Add(v); }
  BuiltinCall& String(std::string_view v) { return Add(PString<255>(v)); }

  // Runs the command and expects it to report success.
  ::testing::AssertionResult Succeeds(std::string_view name) {
    // Cleared first, so a callback that never sets CallSucceeded counts as a failure.
    CallSucceeded = false;
    if (!Invoke(name)) return ::testing::AssertionFailure() << "no command " << name;
    if (!CallSucceeded) return ::testing::AssertionFailure() << name << " reported failure";
    return ::testing::AssertionSuccess();
  }

  // Runs the command and expects a failure that leaves the result slots untouched.
  ::testing::AssertionResult Fails(std::string_view name) {
    // Set to success beforehand, so the callback must clear the flag itself. The two result fields
    // get sentinels, so any write to them shows in the comparison below.
    CallSucceeded = true;
    ResultArea.real = kMarker;
    ResultArea.longint = kMarkerLongint;
    if (!Invoke(name)) return ::testing::AssertionFailure() << "no command " << name;
    if (CallSucceeded) return ::testing::AssertionFailure() << name << " reported success";
    if (std::memcmp(ResultArea.real.bytes, kMarker.bytes, sizeof kMarker.bytes) != 0 ||
        ResultArea.longint != kMarkerLongint) {
      return ::testing::AssertionFailure() << name << " wrote a result while failing";
    }
    return ::testing::AssertionSuccess();
  }

  // Argument storage after the call (by-reference arguments carry the command's output).
  double RealAt(size_t i) const { return Get<Float48>(i).ToDouble(); }
  uint16_t WordAt(size_t i) const { return Get<uint16_t>(i); }
  int32_t LongintAt(size_t i) const { return Get<int32_t>(i); }
  std::string StringAt(size_t i) const { return Get<PString<255>>(i).Str(); }

 private:
  static constexpr Float48 kMarker{{0x90, 1, 2, 3, 4, 5}};
  static constexpr int32_t kMarkerLongint = -123456789;

  struct Slot {
    alignas(8) unsigned char bytes[256];
  };

  template <typename T>
  BuiltinCall& Add(const T& value) {
    static_assert(sizeof(T) <= sizeof(Slot));
    auto slot = std::make_unique<Slot>();
    // Bytes past the value hold a fixed 0xA5 fill rather than whatever the allocation left.
    std::memset(slot->bytes, 0xA5, sizeof slot->bytes);
    std::memcpy(slot->bytes, &value, sizeof value);
    // The slot lives on the heap, so the pointer stored in refs stays valid when slots_ grows.
    // refs.at checks the argument's index before the slot is kept.
    list_.refs.at(slots_.size()) = slot->bytes;
    slots_.push_back(std::move(slot));
    return *this;
  }

  template <typename T>
  T Get(size_t i) const {
    T value;
    // Copying the bytes out puts no alignment demand on T; slots_.at rejects an index past the
    // arguments added.
    std::memcpy(&value, slots_.at(i)->bytes, sizeof value);
    return value;
  }

  bool Invoke(std::string_view name) {
    const CommandSpec* row = FindCommand(table_, name);
    if (row == nullptr) return false;
    // The global ArgList is saved and put back after the callback, so whatever list was current
    // before the call is current again.
    ArgumentList* outer = ArgList;
    ArgList = &list_;
    row->callback();
    ArgList = outer;
    return true;
  }

  std::span<const CommandSpec> table_;
  ArgumentList list_;
  std::vector<std::unique_ptr<Slot>> slots_;
};

inline BuiltinCall MathCall() { return BuiltinCall(MathStringCommands()); }
inline BuiltinCall DirDateCall() { return BuiltinCall(DirDateCommands()); }

}  // namespace vortan::testing_support
