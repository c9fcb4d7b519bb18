// The blocks that scripts take with "getmem" and give back with "freemem". A script sees a
// block only as a 32-bit handle, never as a host address, so a bad handle cannot reach memory.
#pragma once

#include <cstdint>

namespace vortan {

// A new zeroed block of size bytes; its handle is non-zero and never handed out again.
// 0 when no handle is left.
uint32_t AllocateBlock(uint16_t size);

// Releases the block; false when handle is not a live block or size is not its size.
bool ReleaseBlock(uint32_t handle, uint16_t size);

}  // namespace vortan
