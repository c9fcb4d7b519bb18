/*
 * Drives the getmem and freemem built-ins through MathCall. GetMem stages a longint size and
 * returns the handle left in ResultArea.pointer. Frees and Refuses stage a handle then a size and
 * return the AssertionResult of Succeeds or Fails, so EXPECT_TRUE prints the call's own message.
 * The tests pin down that handles are non-zero, distinct and not reused, and that freemem takes a
 * block back only with the size it was given.
 */
#include <gtest/gtest.h>

#include <set>

#include "builtins_call.h"

namespace vortan {
namespace {

using testing_support::MathCall;

uint32_t GetMem(int32_t size) {
  auto call = MathCall();
  call.Longint(size);
  EXPECT_TRUE(call.Succeeds("getmem"));
  return ResultArea.pointer;
}

::testing::AssertionResult Frees(uint32_t handle, int32_t size) {
  auto call = MathCall();
  call.Pointer(handle).Longint(size);
  return call.Succeeds("freemem");
}

::testing::AssertionResult Refuses(uint32_t handle, int32_t size) {
  auto call = MathCall();
  call.Pointer(handle).Longint(size);
  return call.Fails("freemem");
}

TEST(BuiltinMemory, HandlesAreNonZeroAndDistinct) {
  std::set<uint32_t> handles;
  for (int i = 0; i < 20; ++i) {
    const uint32_t h = GetMem(16);
    EXPECT_NE(h, 0u);
    EXPECT_TRUE(handles.insert(h).second) << "handle " << h << " handed out twice";
  }
  for (uint32_t h : handles) EXPECT_TRUE(Frees(h, 16));
}

TEST(BuiltinMemory, FreeingTwiceFails) {
  const uint32_t h = GetMem(100);
  EXPECT_TRUE(Frees(h, 100));
  EXPECT_TRUE(Refuses(h, 100));
}

TEST(BuiltinMemory, FreeingWithAnotherSizeFailsAndKeepsTheBlock) {
  const uint32_t h = GetMem(32);
  EXPECT_TRUE(Refuses(h, 33));
  EXPECT_TRUE(Refuses(h, 0));
  EXPECT_TRUE(Frees(h, 32));
}

TEST(BuiltinMemory, FreeingAHandleNeverHandedOutFails) {
  EXPECT_TRUE(Refuses(0, 8));  // NIL
  const uint32_t h = GetMem(8);
  EXPECT_TRUE(Refuses(h + 1000000, 8));
  EXPECT_TRUE(Frees(h, 8));
}

// Both sizes are reduced modulo 65536. So 65546 frees as 10, 458762 matches 10, and 65536 makes an
// empty block that still has a non-zero handle and frees with size 0. -1 becomes 65535, and 65534
// does not match it.
TEST(BuiltinMemory, SizeIsTakenModulo65536) {
  const uint32_t a = GetMem(65536 + 10);
  EXPECT_TRUE(Frees(a, 10));
  const uint32_t b = GetMem(10);
  EXPECT_TRUE(Frees(b, 65536 * 7 + 10));
  const uint32_t c = GetMem(65536);  // an empty block
  EXPECT_NE(c, 0u);
  EXPECT_TRUE(Frees(c, 0));
  const uint32_t d = GetMem(-1);  // 65535 bytes
  EXPECT_TRUE(Refuses(d, 65534));
  EXPECT_TRUE(Frees(d, 65535));
}

TEST(BuiltinMemory, FreedHandlesAreNotReused) {
  std::set<uint32_t> freed;
  for (int i = 0; i < 10; ++i) {
    const uint32_t h = GetMem(4);
    EXPECT_EQ(freed.count(h), 0u) << "handle " << h << " reused";
    EXPECT_TRUE(Frees(h, 4));
    freed.insert(h);
  }
}

}  // namespace
}  // namespace vortan
