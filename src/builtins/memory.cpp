#include "builtins/memory.h"

#include <limits>
#include <unordered_map>
#include <vector>

#include "base/exit.h"

namespace vortan {

namespace {

// What the host spends to keep a block besides its bytes, charged to the heap so that even
// empty blocks cannot be taken without end.
constexpr std::size_t kBlockOverheadBytes = 64;

std::size_t ChargeOf(uint16_t size) { return size + kBlockOverheadBytes; }

// The script heap: live blocks by handle, the bytes charged for them, and the next handle to
// give out.
struct BlockHeap {
  std::unordered_map<uint32_t, std::vector<uint8_t>> blocks;
  std::size_t liveBytes = 0;
  uint32_t nextHandle = 1;
};

BlockHeap& Heap() {
  static BlockHeap heap;
  return heap;
}

}  // namespace

// The heap is bounded because the host's memory is not: a script that keeps taking blocks
// must end with the heap-overflow error, not be killed by the system for its memory use.
uint32_t AllocateBlock(uint16_t size) {
  BlockHeap& heap = Heap();
  if (heap.liveBytes + ChargeOf(size) > kScriptHeapBytes) RunTimeError(RunTimeFault::kOutOfMemory);
  // Handles are not reused, so that a stale handle can never name a newer block.
  if (heap.nextHandle == 0) return 0;
  const uint32_t handle = heap.nextHandle;
  heap.nextHandle = handle == std::numeric_limits<uint32_t>::max() ? 0 : handle + 1;
  heap.blocks.emplace(handle, std::vector<uint8_t>(size, 0));
  heap.liveBytes += ChargeOf(size);
  return handle;
}

bool ReleaseBlock(uint32_t handle, uint16_t size) {
  BlockHeap& heap = Heap();
  const auto it = heap.blocks.find(handle);
  if (it == heap.blocks.end() || it->second.size() != size) return false;
  heap.blocks.erase(it);
  heap.liveBytes -= ChargeOf(size);
  return true;
}

void ReleaseAllBlocks() {
  BlockHeap& heap = Heap();
  heap.blocks.clear();
  heap.liveBytes = 0;
}

}  // namespace vortan
