// The bound of the script heap: taking blocks without end, large or empty, is heap overflow
// (run-time error 203) rather than a program that eats the host's memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/exit.h"
#include "builtins/memory.h"

namespace vortan {
namespace {

// Takes blocks of the size until the heap overflows; returns how many it got, or -1 when the
// overflow did not come within limit blocks.
int BlocksUntilOverflow(uint16_t size, int limit, std::vector<uint32_t>& taken) {
  testing::internal::CaptureStdout();
  try {
    for (int i = 0; i < limit; ++i) taken.push_back(AllocateBlock(size));
  } catch (const ProgramExit& exit) {
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(exit.code, 203);
    EXPECT_EQ(out, "Runtime error 203\n");
    return static_cast<int>(taken.size());
  }
  testing::internal::GetCapturedStdout();
  return -1;
}

// A few blocks more than the bound can hold: enough to reach it, few enough that a heap
// without a bound costs the test little.
constexpr int kLargeBlockLimit = static_cast<int>(kScriptHeapBytes / 65535) + 10;
constexpr int kEmptyBlockLimit = static_cast<int>(kScriptHeapBytes / 64) + 10;

class ScriptHeapTest : public testing::Test {
 protected:
  void TearDown() override { ReleaseAllBlocks(); }
};

TEST_F(ScriptHeapTest, LargeBlocksOverflowAtTheBound) {
  std::vector<uint32_t> taken;
  const int count = BlocksUntilOverflow(65535, kLargeBlockLimit, taken);
  ASSERT_GT(count, 0) << "no overflow";
  // Within a block or two of the bound (each block also costs its bookkeeping).
  EXPECT_LE(static_cast<std::size_t>(count) * 65535, kScriptHeapBytes);
  EXPECT_GT(static_cast<std::size_t>(count + 2) * 65535, kScriptHeapBytes);
}

TEST_F(ScriptHeapTest, EmptyBlocksAlsoRunOut) {
  std::vector<uint32_t> taken;
  EXPECT_GT(BlocksUntilOverflow(0, kEmptyBlockLimit, taken), 0) << "no overflow";
}

TEST_F(ScriptHeapTest, BlocksGivenBackMakeRoomAgain) {
  std::vector<uint32_t> taken;
  ASSERT_GT(BlocksUntilOverflow(65535, kLargeBlockLimit, taken), 0);
  ASSERT_TRUE(ReleaseBlock(taken.back(), 65535));
  EXPECT_NE(AllocateBlock(65535), 0u);
  ReleaseAllBlocks();
  std::vector<uint32_t> again;
  EXPECT_EQ(BlocksUntilOverflow(65535, kLargeBlockLimit, again), static_cast<int>(taken.size()));
}

}  // namespace
}  // namespace vortan
