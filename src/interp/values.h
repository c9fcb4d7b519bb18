// Value storage of variables, parameters and argument copies, one block per value in the
// storage format of its type (see registry.h), and the assignment conversion.
#pragma once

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

// Reads a numeric value (REAL, INTEGER, WORD, BYTE, LONGINT) as a double.
double ReadNumber(int type, const void* storage);
// Stores a number with the assignment conversion: REAL rounds to Float48; the integer types
// truncate toward zero to 32 bits (run-time error 207 outside) and keep their width's low bits.
void StoreNumber(int type, void* storage, double value);
// Appends a text value (STRING, PCHAR, CHAR) to out.
void AppendText(int type, const void* storage, std::string& out);
// Stores a text: STRING cut to 255, PCHAR as it is. CHAR is the caller's check (one character).
void StoreText(int type, void* storage, std::string_view text);

inline PString<255>& AsString(void* p) { return *static_cast<PString<255>*>(p); }
inline std::string& AsPChar(void* p) { return *static_cast<std::string*>(p); }
inline TextFile& AsTextFile(void* p) { return *static_cast<TextFile*>(p); }

}  // namespace vortan
