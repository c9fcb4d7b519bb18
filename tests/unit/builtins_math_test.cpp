/*
 * Runs the math built-ins one call at a time through MathCall. A test stages its argument with
 * Real or Longint on a fresh call, runs the built-in by its registered name with Succeeds or
 * Fails, and reads the result from the shared ResultArea as a real or a longint. Real results are
 * checked against double references within a Float48 tolerance scaled by magnitude. Out-of-domain
 * or out-of-range arguments must make the call fail. Random draws depend on a seed kept across
 * calls, so the exact-sequence test runs in a freshly started process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <vector>

#include "builtins_call.h"

namespace vortan {
namespace {

using testing_support::MathCall;

// Accurate to the precision of a Float48 (39 fraction bits, about 2e-12 relative).
constexpr double kFloat48Tolerance = 4e-12;

// Checks the six stored bytes against a fixed pattern, so the result must be that exact constant
// and not whatever a conversion of the double pi rounds to. The near check then confirms the value
// to eleven places.
TEST(BuiltinMath, PiIsTheStoredConstantNotTheDoubleNearestPi) {
  auto call = MathCall();
  ASSERT_TRUE(call.Succeeds("PI"));
  const uint8_t expected[6] = {0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ResultArea.real.bytes[i], expected[i]) << "byte " << i;
  EXPECT_NEAR(ResultArea.real.ToDouble(), 3.14159265359, 1e-11);
}

struct RealCase {
  const char* name;
  double x;
  double expected;
  friend std::ostream& operator<<(std::ostream& os, const RealCase& c) {
    return os << c.name << "(" << c.x << ")";
  }
};

class BuiltinRealFunction : public ::testing::TestWithParam<RealCase> {};

TEST_P(BuiltinRealFunction, ComputesToFloat48Precision) {
  const RealCase& c = GetParam();
  auto call = MathCall();
  call.Real(c.x);
  ASSERT_TRUE(call.Succeeds(c.name));
  // The bound is absolute for small results and relative for large ones: an expected 0.4794 allows
  // 4e-12, while an expected 9 allows 3.6e-11.
  EXPECT_NEAR(ResultArea.real.ToDouble(), c.expected,
              kFloat48Tolerance * std::max(1.0, std::fabs(c.expected)))
      << c.name << "(" << c.x << ")";
}

// Names keep the letter case they are registered with in builtins_tables_test, such as EXP in
// capitals and cos in lower case. EXP(-1000) and arctan(-1e30) probe the far ends of the range.
INSTANTIATE_TEST_SUITE_P(Cases, BuiltinRealFunction,
                         ::testing::Values(RealCase{"EXP", 1, 2.718281828459045},
                                           RealCase{"EXP", -2, 0.1353352832366127},
                                           // Below the smallest Float48: zero, not a failure.
                                           RealCase{"EXP", -1000, 0},
                                           RealCase{"SIN", 0.5, 0.479425538604203},
                                           RealCase{"cos", 0.5, 0.8775825618903728},
                                           RealCase{"ln", 1, 0},
                                           RealCase{"ln", 10, 2.302585092994046},
                                           RealCase{"log10", 1000, 3},
                                           RealCase{"log10", 0.01, -2},
                                           RealCase{"log2", 8, 3},
                                           RealCase{"log2", 0.5, -1},
                                           RealCase{"abs", -2.5, 2.5},
                                           RealCase{"abs", 2.5, 2.5},
                                           RealCase{"arctan", 1, 0.7853981633974483},
                                           RealCase{"arctan", -1e30, -1.5707963267948966},
                                           RealCase{"sqr", -3, 9},
                                           RealCase{"sqrt", 2, 1.4142135623730951},
                                           RealCase{"sqrt", 0, 0},
                                           RealCase{"tan", 0, 0},
                                           RealCase{"tan", 1, 1.5574077246549023},
                                           RealCase{"cotan", 1, 0.6420926159343306},
                                           RealCase{"arcsin", 0.5, 0.5235987755982989},
                                           RealCase{"arcsin", -0.5, -0.5235987755982989},
                                           RealCase{"arcsin", 0, 0},
                                           RealCase{"arccos", 0.5, 1.0471975511965979},
                                           // Through the arctangent a negative x lands below
                                           // zero, not above pi/2.
                                           RealCase{"arccos", -0.5, -1.0471975511965979}));

TEST(BuiltinMath, ExactResultsAfterRoundingToFloat48) {
  // ln 1000 / ln 10 is just under 3 in double; the stored Float48 is exactly 3.
  auto call = MathCall();
  call.Real(1000);
  ASSERT_TRUE(call.Succeeds("log10"));
  // An exact comparison: a result one Float48 unit away from 3 (about 3.6e-12) would still pass
  // the parameterized tolerance of 1.2e-11, but it fails here.
  EXPECT_EQ(ResultArea.real.ToDouble(), 3.0);
}

struct FailCase {
  const char* name;
  double x;
  friend std::ostream& operator<<(std::ostream& os, const FailCase& c) {
    return os << c.name << "(" << c.x << ")";
  }
};

class BuiltinRealFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(BuiltinRealFailure, FailsWithoutWritingAResult) {
  auto call = MathCall();
  call.Real(GetParam().x);
  EXPECT_TRUE(call.Fails(GetParam().name)) << "x = " << GetParam().x;
}

// Domain edges fail and give no special value. This covers logarithms at zero and below, cotan at
// 0, arcsin and arccos at exactly plus or minus 1, and arccos at 0. The trunc bounds sit one step
// past the longint range: 2147483648 is 2^31 and -2147483649 is one below -2^31.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltinRealFailure,
    ::testing::Values(FailCase{"ln", 0}, FailCase{"ln", -1}, FailCase{"log10", 0},
                      FailCase{"log10", -5}, FailCase{"log2", 0}, FailCase{"log2", -0.5},
                      FailCase{"cotan", 0}, FailCase{"arcsin", 1}, FailCase{"arcsin", -1},
                      FailCase{"arcsin", 1.5}, FailCase{"arccos", 1}, FailCase{"arccos", -1},
                      FailCase{"arccos", 0}, FailCase{"arccos", -2}, FailCase{"sqrt", -1},
                      FailCase{"EXP", 100},   // e^100 is beyond the largest Float48
                      FailCase{"sqr", 1e20},  // so is 1e40
                      FailCase{"trunc", 2147483648.0}, FailCase{"trunc", -2147483649.0},
                      FailCase{"round", 3e9}, FailCase{"round", -1e15}));

struct TruncCase {
  double x;
  int32_t expected;
};

TEST(BuiltinMath, TruncAndRoundBothDropTheFraction) {
  const TruncCase cases[] = {{2.7, 2},           {-2.7, -2},          {0.5, 0},
                             {-0.5, 0},          {2.5, 2},            {1e9 + 0.75, 1000000000},
                             {2147483647.5, 2147483647}, {-2147483648.5, -2147483647 - 1}};
  for (const char* name : {"trunc", "round"}) {
    for (const TruncCase& c : cases) {
      auto call = MathCall();
      call.Real(c.x);
      ASSERT_TRUE(call.Succeeds(name));
      EXPECT_EQ(ResultArea.longint, c.expected) << name << "(" << c.x << ")";
    }
  }
}

// Uses EXPECT_TRUE because a gtest ASSERT cannot appear in a function that returns a value. After
// a failed call it still returns whatever ResultArea.longint holds.
int32_t Random(int32_t n) {
  auto call = MathCall();
  call.Longint(n);
  EXPECT_TRUE(call.Succeeds("random"));
  return ResultArea.longint;
}

// The range is the argument taken modulo 65536. So 65536 and 0 give range 0, and 65537 and 1 give
// range 1, all drawing 0, while -1 wraps to 65535. Fifty rounds let the seed move between checks.
TEST(BuiltinRandom, RangeIsTheArgumentModulo65536) {
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(Random(1), 0);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(65536), 0);  // m is 0
    EXPECT_EQ(Random(65537), 0);  // m is 1
    const int32_t r = Random(-1);  // m is 65535
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 65535);
  }
}

TEST(BuiltinRandom, DrawsCoverTheRange) {
  std::set<int32_t> seen;
  for (int i = 0; i < 300; ++i) {
    const int32_t r = Random(10 + 65536 * 3);  // m is 10
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 10);
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 10u);
}

// Draws with several ranges and compares with the generator's definition, run from seed 0.
bool DrawsFollowTheGeneratorFromSeedZero() {
  const int32_t ranges[] = {100, 65535, 1, 1000, 7, 65536 + 300, -2, 12345, 2, 99};
  uint64_t seed = 0;
  bool same = true;
  for (int32_t n : ranges) {
    // A linear congruential step modulo 2^32, taken before every draw, even for range 0 or 1.
    // Starting from 0 the first seed is 1 and the second is 134775814. The product stays below
    // 2^64 because the seed is under 2^32 and the multiplier under 2^28.
    seed = (seed * 134775813 + 1) % (uint64_t{1} << 32);
    const uint64_t m = static_cast<uint64_t>(n) % 65536;
    // Scales the seed into [0, m). With seed 1 and m 100 the first draw is 0. With seed 134775814
    // and m 65535 the second is 134775814 * 65535 / 2^32 = 2056.
    const auto expected = static_cast<int32_t>(seed * m / (uint64_t{1} << 32));
    same = same && Random(n) == expected;
  }
  return same;
}

// The seed starts at 0 in every run, so a fresh process draws this exact sequence. The check
// runs in a freshly started copy of the test program, whose seed no other test has moved.
TEST(BuiltinRandomDeathTest, FreshRunDrawsTheGeneratorSequence) {
  // The threadsafe style makes the child re-execute the test binary and run only this test, which
  // is what gives it a seed of 0. Exit code 0 means every draw matched.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(DrawsFollowTheGeneratorFromSeedZero() ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vortan
