// Value storage of variables, parameters and argument copies, one block per value in the
// storage format of its type (see registry.h), and the assignment conversion.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/float48.h"
#include "base/pstring.h"
#include "base/type_codes.h"

namespace vortan {

class TextFile;

// A new, zeroed block for a value of the type: zero, the empty text, FALSE or NIL.
void* NewStorage(int type);
void FreeStorage(int type, void* storage);

// Owns value blocks and releases them with itself.
class StorageList {
 public:
  StorageList() = default;
  StorageList(const StorageList&) = delete;
  StorageList& operator=(const StorageList&) = delete;
  ~StorageList() { Release(); }
  void* Add(int type) {
    void* p = NewStorage(type);
    blocks_.push_back({type, p});
    return p;
  }
  void Release() {
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) FreeStorage(it->type, it->ptr);
    blocks_.clear();
  }

 private:
  struct Block {
    int type;
    void* ptr;
  };
  std::vector<Block> blocks_;
};

// Reads a numeric value (REAL, INTEGER, WORD, BYTE, LONGINT) as a double.
double ReadNumber(int type, const void* storage);
// Stores a number with the assignment conversion: REAL rounds to Float48; the integer types
// truncate toward zero to 32 bits (run-time error 207 outside) and keep their width's low bits.
void StoreNumber(int type, void* storage, double value);
// Reads a text value (STRING, PCHAR, CHAR).
std::string ReadText(int type, const void* storage);
// Stores a text: STRING cut to 255, PCHAR as it is. CHAR is the caller's check (one character).
void StoreText(int type, void* storage, std::string_view text);

inline PString<255>& AsString(void* p) { return *static_cast<PString<255>*>(p); }
inline std::string& AsPChar(void* p) { return *static_cast<std::string*>(p); }
inline TextFile& AsTextFile(void* p) { return *static_cast<TextFile*>(p); }

}  // namespace vortan
