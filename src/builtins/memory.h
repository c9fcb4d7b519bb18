// The blocks that scripts take with "getmem" and give back with "freemem". A script sees a
// block only as a 32-bit handle, never as a host address, so a bad handle cannot reach memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vortan {

// The most bytes the live blocks may take together, each with its bookkeeping.
inline constexpr std::size_t kScriptHeapBytes = std::size_t{64} << 20;

// A new zeroed block of size bytes; its handle is non-zero and never handed out again.
// 0 when no handle is left. A block that would take the live blocks past kScriptHeapBytes is
// heap overflow: run-time error 203.
uint32_t AllocateBlock(uint16_t size);

// Releases the block; false when handle is not a live block or size is not its size.
bool ReleaseBlock(uint32_t handle, uint16_t size);

// Gives back every live block, so that a test starts from an empty heap. Handles given out
// before are still not reused.
void ReleaseAllBlocks();

}  // namespace vortan
