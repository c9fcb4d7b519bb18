// Text buffers for text evaluations in progress, one per nesting depth (an argument's text
// may call a function whose own texts are evaluated meanwhile). A buffer keeps its room for
// the next evaluation at its depth, so evaluating a long text allocates once, not each time.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace vortan {

struct TextPool {
  std::deque<std::string> buffers;  // a deque: buffers in use never move
  size_t inUse = 0;
};

// Lends the next free buffer of the pool for the lifetime of this object.
class PooledText {
 public:
  explicit PooledText(TextPool& pool) : pool_(pool) {
    if (pool.inUse == pool.buffers.size()) pool.buffers.emplace_back();
    text = &pool.buffers[pool.inUse++];
  }
  ~PooledText() { --pool_.inUse; }
  PooledText(const PooledText&) = delete;
  PooledText& operator=(const PooledText&) = delete;

  std::string* text;

 private:
  TextPool& pool_;
};

}  // namespace vortan
