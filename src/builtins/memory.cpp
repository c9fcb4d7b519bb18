#include "builtins/memory.h"

#include <limits>
#include <unordered_map>
#include <vector>

namespace vortan {

namespace {

// The script heap: live blocks by handle, and the next handle to give out.
struct BlockHeap {
  std::unordered_map<uint32_t, std::vector<uint8_t>> blocks;
  uint32_t nextHandle = 1;
};

BlockHeap& Heap() {
  static BlockHeap heap;
  return heap;
}

}  // namespace

uint32_t AllocateBlock(uint16_t size) {
  BlockHeap& heap = Heap();
  // Handles are not reused, so that a stale handle can never name a newer block.
  if (heap.nextHandle == 0) return 0;
  const uint32_t handle = heap.nextHandle;
  heap.nextHandle = handle == std::numeric_limits<uint32_t>::max() ? 0 : handle + 1;
  heap.blocks.emplace(handle, std::vector<uint8_t>(size, 0));
  return handle;
}

bool ReleaseBlock(uint32_t handle, uint16_t size) {
  BlockHeap& heap = Heap();
  const auto it = heap.blocks.find(handle);
  if (it == heap.blocks.end() || it->second.size() != size) return false;
  heap.blocks.erase(it);
  return true;
}

}  // namespace vortan
