/*
 * Allocates the value blocks of variables and copies text into and out of them. Plain values are
 * cut from chunks, rounded up to 8 bytes and zeroed. PCHAR and TEXT values are separate heap
 * objects that objects_ records. Release frees those objects and rewinds to the first chunk, but
 * keeps every chunk for reuse.
 */
#include "interp/values.h"

#include <algorithm>
#include <cstring>

#include "base/textfile.h"

namespace vortan {

size_t StorageSize(int type) {
  switch (type) {
    case kPointer: return 4;
    case kString: return sizeof(PString<255>);
    case kReal: return sizeof(Float48);
    case kInteger: case kWord: return 2;
    case kLongint: return 4;
    default: return 1;  // BYTE, CHAR, BOOLEAN
  }
}

namespace {
// PCHAR and TEXT values are objects with resources of their own.
void* NewObject(int type) {
  if (type == kPChar) return new std::string();
  return new TextFile();
}

void FreeObject(int type, void* storage) {
  if (type == kPChar) {
    delete static_cast<std::string*>(storage);
  } else {
    delete static_cast<TextFile*>(storage);
  }
}

// Chunks double from 256 bytes (room for the largest plain value) up to 16 KiB.
size_t ChunkBytes(size_t index) { return size_t{256} << std::min<size_t>(index, 6); }
}  // namespace

void* StorageList::Add(int type) {
  if (type == kPChar || type == kText) {
    void* p = NewObject(type);
    objects_.push_back({type, p});
    return p;
  }
  return TakeZeroed(StorageSize(type));
}

void* StorageList::TakeZeroed(size_t size) {
  // Rounds up to a multiple of 8 so every block stays aligned for uint64_t; for example, 6 becomes
  // 8 and 10 becomes 16.
  size = (size + 7) & ~size_t{7};
  for (;;) {
    // A chunk is allocated only the first time its index is reached, so a list reused after
    // Release allocates nothing.
    if (chunk_ == chunks_.size()) chunks_.push_back(std::make_unique<uint64_t[]>(ChunkBytes(chunk_) / 8));
    if (used_ + size <= ChunkBytes(chunk_)) {
      uint64_t* p = chunks_[chunk_].get() + used_ / 8;
      used_ += size;
      std::memset(p, 0, size);
      return p;
    }
    // The block does not fit, so the rest of this chunk is left unused and the next, larger chunk
    // is tried.
    ++chunk_;
    used_ = 0;
  }
}

void StorageList::Release() {
  // Objects are freed newest first, the reverse of the order Add created them.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) FreeObject(it->type, it->ptr);
  objects_.clear();
  chunk_ = 0;
  used_ = 0;
}



void AppendText(int type, const void* storage, std::string& out) {
  switch (type) {
    case kString: out.append(static_cast<const PString<255>*>(storage)->View()); break;
    case kPChar: out.append(*static_cast<const std::string*>(storage)); break;
    default: out.push_back(*static_cast<const char*>(storage)); break;
  }
}

void StoreText(int type, void* storage, std::string_view text) {
  switch (type) {
    case kString: static_cast<PString<255>*>(storage)->Set(text); break;
    case kPChar: static_cast<std::string*>(storage)->assign(text); break;
    // CHAR keeps only the first character, and an empty text stores a NUL.
    default: *static_cast<char*>(storage) = text.empty() ? '\0' : text[0]; break;
  }
}

}  // namespace vortan
