// Value storage of variables, parameters and argument copies, one block per value in the
// storage format of its type (see registry.h), and the assignment conversion.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/float48.h"
#include "base/pstring.h"
#include "base/type_codes.h"

namespace vortan {

class TextFile;

// The size of a plain value's block (PCHAR and TEXT values are objects).
size_t StorageSize(int type);

// Owns value blocks and releases them with itself. Plain values (numbers, STRING, CHAR,
// BOOLEAN, POINTER) are cut from chunks that are kept when the list is released, so a list
// that is used again (a call frame's) allocates nothing; PCHAR and TEXT values own resources
// and are objects of their own.
class StorageList {
 public:
  StorageList() = default;
  StorageList(const StorageList&) = delete;
  StorageList& operator=(const StorageList&) = delete;
  ~StorageList() { Release(); }
  void* Add(int type);
  void Release();

 private:
  void* TakeZeroed(size_t size);
  struct Object {
    int type;
    void* ptr;
  };
  std::vector<Object> objects_;
  std::vector<std::unique_ptr<uint64_t[]>> chunks_;
  size_t chunk_ = 0;  // the chunk being filled
  size_t used_ = 0;   // bytes of it in use
};

// Reads a numeric value (REAL, INTEGER, WORD, BYTE, LONGINT) as a double. Inline, so that a
// caller that knows the type does only that type's steps.
inline double ReadNumber(int type, const void* storage) {
  switch (type) {
    case kReal: return static_cast<const Float48*>(storage)->ToDouble();
    case kInteger: return *static_cast<const int16_t*>(storage);
    case kWord: return *static_cast<const uint16_t*>(storage);
    case kByte: return *static_cast<const uint8_t*>(storage);
    default: return *static_cast<const int32_t*>(storage);
  }
}

// Stores a number with the assignment conversion: REAL rounds to Float48; the integer types
// truncate toward zero to 32 bits (run-time error 207 outside) and keep their width's low bits.
inline void StoreNumber(int type, void* storage, double value) {
  if (type == kReal) {
    *static_cast<Float48*>(storage) = Float48::FromDouble(value);
    return;
  }
  const auto whole = static_cast<uint32_t>(TruncToLongint(value));
  switch (type) {
    case kInteger: case kWord: *static_cast<uint16_t*>(storage) = static_cast<uint16_t>(whole); break;
    case kByte: *static_cast<uint8_t*>(storage) = static_cast<uint8_t>(whole); break;
    default: *static_cast<uint32_t*>(storage) = whole; break;
  }
}
// The value StoreNumber stores, as ReadNumber reads it back, without storage in between.
inline double StoredNumber(int type, double value) {
  if (type == kReal) return RoundToFloat48(value);
  const auto whole = static_cast<uint32_t>(TruncToLongint(value));
  switch (type) {
    case kInteger: return static_cast<int16_t>(static_cast<uint16_t>(whole));
    case kWord: return static_cast<uint16_t>(whole);
    case kByte: return static_cast<uint8_t>(whole);
    default: return static_cast<int32_t>(whole);
  }
}

// Appends a text value (STRING, PCHAR, CHAR) to out.
void AppendText(int type, const void* storage, std::string& out);
// Stores a text: STRING cut to 255, PCHAR as it is. CHAR is the caller's check (one character).
void StoreText(int type, void* storage, std::string_view text);

inline PString<255>& AsString(void* p) { return *static_cast<PString<255>*>(p); }
inline std::string& AsPChar(void* p) { return *static_cast<std::string*>(p); }
inline TextFile& AsTextFile(void* p) { return *static_cast<TextFile*>(p); }

}  // namespace vortan
