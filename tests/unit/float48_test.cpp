/*
 * Covers the six-byte real: byte 0 holds a biased exponent, where 0 means zero, and bytes 1 to 5
 * hold a 39-bit fraction, least significant in byte 1, with the sign in the top bit of byte 5.
 * Values go to and from double with rounding to nearest and ties to even. Out-of-range values end
 * the program through ProgramExit: error 205 for the real's range and 207 for truncation to a
 * 32-bit integer, with "Runtime error N" on standard output. Half-away rounding and the scientific
 * and fixed text forms are checked last.
 */
#include "base/float48.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "base/exit.h"

namespace vortan {
namespace {

using Bytes = std::array<uint8_t, 6>;

// Copies the six bytes out, so whole layouts compare with one EXPECT_EQ.
Bytes BytesOf(const Float48& f) {
  Bytes b;
  std::memcpy(b.data(), f.bytes, 6);
  return b;
}

Float48 FromBytes(const Bytes& b) {
  Float48 f;
  std::memcpy(f.bytes, b.data(), 6);
  return f;
}

// The largest Float48: exponent byte 255, every fraction bit set.
const double kLargest = 0x1p127 - 0x1p87;
// Exponent byte 1 with a zero fraction: 2^(1-129).
const double kSmallest = 0x1p-128;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ErrorOutcome {
  int code = -1;  // -1: the call returned normally
  std::string output;
};

// Standard output is captured around the body, and only ProgramExit is caught. code stays -1 when
// the body returns, and the capture is read either way.
ErrorOutcome RunExpectingExit(const std::function<void()>& body) {
  ErrorOutcome outcome;
  testing::internal::CaptureStdout();
  try {
    body();
  } catch (const ProgramExit& e) {
    outcome.code = e.code;
  }
  outcome.output = testing::internal::GetCapturedStdout();
  return outcome;
}

struct LayoutCase {
  double value;
  Bytes bytes;
};

// For 10.0 = 1.25 × 2^3, the exponent byte is 129 + 3 = 0x84, and the fraction .01 in binary sets
// bit 5 of byte 5, giving 0x20.
TEST(Float48Layout, KnownValuesConvertBothWays) {
  const LayoutCase cases[] = {
      {0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {-1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
      {10.0, {0x84, 0x00, 0x00, 0x00, 0x00, 0x20}},
      {2.0, {0x82, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {3.0, {0x82, 0x00, 0x00, 0x00, 0x00, 0x40}},
      {0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {100.0, {0x87, 0x00, 0x00, 0x00, 0x00, 0x48}},
      {-100.0, {0x87, 0x00, 0x00, 0x00, 0x00, 0xC8}},
      {255.0, {0x88, 0x00, 0x00, 0x00, 0x00, 0x7F}},
      {kLargest, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {-kLargest, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {kSmallest, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
      // Lowest fraction bit: byte 1 carries the least significant bits.
      {1.0 + 0x1p-39, {0x81, 0x01, 0x00, 0x00, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(BytesOf(Float48::FromDouble(c.value)), c.bytes);
    EXPECT_EQ(FromBytes(c.bytes).ToDouble(), c.value);
  }
}

// Each 16-bit word is split low byte first into consecutive bytes. The value read back differs
// from pi only by the rounding to 39 fraction bits.
TEST(Float48Layout, PiFromItsThreeWords) {
  const uint16_t words[3] = {8578, 55970, 18703};
  Float48 pi;
  for (int i = 0; i < 3; ++i) {
    pi.bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    pi.bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
  EXPECT_EQ(pi.ToDouble(), 3.1415926535883045);
  // The double closest to pi rounds to the same six bytes.
  EXPECT_EQ(BytesOf(Float48::FromDouble(std::numbers::pi)), BytesOf(pi));
}

// The last case has the sign bit set and still reads as +0.
TEST(Float48Layout, ExponentZeroIsZeroWhateverTheOtherBytes) {
  const Bytes cases[] = {
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
      {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0x00, 0x12, 0x34, 0x56, 0x78, 0x80},
  };
  for (const auto& b : cases) {
    const double d = FromBytes(b).ToDouble();
    EXPECT_EQ(d, 0.0);
    EXPECT_FALSE(std::signbit(d));
  }
}

// The fixed seed makes the bytes the same on every run. A zero exponent is raised to 1 because it
// would read as zero and not come back as the same bytes; ASSERT ends the test at the first
// mismatch.
TEST(Float48Layout, EveryFloat48SurvivesARoundTrip) {
  std::mt19937_64 random(48);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t r = random();
    Bytes b;
    for (int k = 0; k < 6; ++k) b[k] = static_cast<uint8_t>(r >> (8 * k));
    if (b[0] == 0) b[0] = 1;
    const double d = FromBytes(b).ToDouble();
    ASSERT_EQ(BytesOf(Float48::FromDouble(d)), b) << d;
    ASSERT_EQ(RoundToFloat48(d), d);
  }
}

struct RoundingCase {
  double value;
  double expected;
};

TEST(Float48Rounding, RoundsToNearestWithTiesToEven) {
  const double ulp = 0x1p-39;  // spacing of Float48 values in [1, 2)
  const RoundingCase cases[] = {
      {1.0 + ulp / 2, 1.0},                          // tie, 1.0 is even
      {1.0 + 3 * ulp / 2, 1.0 + 2 * ulp},            // tie, rounds up to the even neighbour
      {1.0 + ulp / 2 + 0x1p-52, 1.0 + ulp},          // just above the tie
      {1.0 + ulp / 2 - 0x1p-52, 1.0},                // just below the tie
      {-(1.0 + 3 * ulp / 2), -(1.0 + 2 * ulp)},      // sign does not change the rounding
      {-(1.0 + ulp / 2 + 0x1p-52), -(1.0 + ulp)},
      {2.0 - ulp / 4, 2.0},                          // fraction carry bumps the exponent
      {0.1, 0x1.999999999ap-4},                      // 0.1 rounds up in the last bit
      {kLargest + 0x1p86 - 0x1p74, kLargest},        // below the tie under 2^127
      {kSmallest * (1 - 0x1p-45), kSmallest},        // rounds up into range
  };
  // The byte path and RoundToFloat48 must give the same value for every case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Float48::FromDouble(c.value).ToDouble(), c.expected);
    EXPECT_EQ(RoundToFloat48(c.value), c.expected);
  }
}

// Near kSmallest the spacing is 2^-167. kSmallest*(1-2^-45) lies 2^-173 below it and rounds up,
// but kSmallest*(1-2^-38) lies 2^-166 below, more than half a spacing, and becomes zero. Negative
// inputs give +0 too.
TEST(Float48Rounding, TooSmallBecomesPositiveZero) {
  const double cases[] = {kSmallest / 2, kSmallest * (1 - 0x1p-38), 1e-300, -1e-300,
                          5e-324,        -0.0};
  const Bytes zero = {0, 0, 0, 0, 0, 0};
  for (double v : cases) {
    SCOPED_TRACE(v);
    EXPECT_EQ(BytesOf(Float48::FromDouble(v)), zero);
    const double r = RoundToFloat48(v);
    EXPECT_EQ(r, 0.0);
    EXPECT_FALSE(std::signbit(r));
  }
}

// At the top the spacing is 2^87, so kLargest + 2^86 is an exact tie. kLargest's last fraction bit
// is odd, so the tie goes to 2^127, which is outside the range.
TEST(Float48Range, TryFromDoubleRejectsOutOfRange) {
  const double rejected[] = {
      0x1p127, -0x1p127, kLargest + 0x1p86,  // the tie above the largest rounds to 2^127
      1e300,   kInf,     -kInf,
      kNaN,
  };
  for (double v : rejected) {
    SCOPED_TRACE(v);
    Float48 out = Float48::FromDouble(7.0);
    EXPECT_FALSE(Float48::TryFromDouble(v, out));
    EXPECT_EQ(out.ToDouble(), 7.0);  // left untouched
  }
  const double accepted[] = {kLargest, -kLargest, kSmallest, 0.0, 1e-300};
  for (double v : accepted) {
    SCOPED_TRACE(v);
    Float48 out;
    EXPECT_TRUE(Float48::TryFromDouble(v, out));
    EXPECT_EQ(out.ToDouble(), RoundToFloat48(v));
  }
}

TEST(Float48Range, OutOfRangeIsRunTimeError205) {
  const std::function<void()> calls[] = {
      [] { Float48::FromDouble(0x1p127); },
      [] { Float48::FromDouble(-kInf); },
      [] { RoundToFloat48(kNaN); },
      [] { RoundToFloat48(kLargest + 0x1p86); },
      [] { CheckRange(0x1p127); },
      [] { CheckRange(-1e300); },
      [] { CheckRange(kInf); },
      [] { CheckRange(kNaN); },
  };
  for (const auto& call : calls) {
    const ErrorOutcome outcome = RunExpectingExit(call);
    EXPECT_EQ(outcome.code, 205);
    EXPECT_EQ(outcome.output, "Runtime error 205\n");
  }
}

// CheckRange does no rounding: 2^127 - 2^74 lies above kLargest but below the tie, and 1 + 2^-52
// is no Float48 value, yet both pass unchanged.
TEST(Float48Range, CheckRangePassesValuesInRangeUnchanged) {
  const double cases[] = {kLargest, -kLargest, 0x1p127 - 0x1p74, 1.0 + 0x1p-52, 1e-300, 0.0};
  for (double v : cases) EXPECT_EQ(CheckRange(v), v);
}

struct TruncCase {
  double value;
  int32_t expected;
};

// -2147483647 - 1 stands for the lowest value, since the literal 2147483648 does not fit an int.
TEST(Float48Trunc, TruncatesTowardZeroWithinLongint) {
  const TruncCase cases[] = {
      {3.9, 3},
      {-3.9, -3},
      {-0.5, 0},
      {2147483647.0, 2147483647},
      {2147483647.999, 2147483647},
      {-2147483648.0, -2147483647 - 1},
      {-2147483648.999, -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(TruncToLongint(c.value), c.expected) << c.value;
}

// Values whose truncation leaves the 32-bit range, infinities and NaN all give 207.
TEST(Float48Trunc, OutsideLongintIsRunTimeError207) {
  const double cases[] = {2147483648.0, -2147483649.0, 1e20, -kInf, kNaN};
  for (double v : cases) {
    SCOPED_TRACE(v);
    const ErrorOutcome outcome = RunExpectingExit([v] { TruncToLongint(v); });
    EXPECT_EQ(outcome.code, 207);
    EXPECT_EQ(outcome.output, "Runtime error 207\n");
  }
}

// 0.49999999999999994 is the largest double below 0.5, and adding 0.5 to it in double gives 1.0.
// 2^52 + 1 is a case where doubles are spaced by 1.
TEST(Float48Round, HalvesGoAwayFromZero) {
  const RoundingCase cases[] = {
      {2.5, 3.0},   {-2.5, -3.0}, {0.5, 1.0},          {-0.5, -1.0},
      {1.4, 1.0},   {-1.6, -2.0}, {0.49999999999999994, 0.0},
      {4503599627370497.0, 4503599627370497.0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.value), c.expected) << c.value;
}

struct TextCase {
  double value;
  const char* text;
};

// A sign or a space comes first, then one digit, ten decimals and a signed two-digit exponent. -0
// prints unsigned, and rounding 9.99999999999e5 carries into the exponent.
TEST(Float48Text, ScientificForm) {
  const TextCase cases[] = {
      {15.0, " 1.5000000000E+01"},
      {-0.25, "-2.5000000000E-01"},
      {0.0, " 0.0000000000E+00"},
      {-0.0, " 0.0000000000E+00"},
      {123456789012.0, " 1.2345678901E+11"},
      {0.00001, " 1.0000000000E-05"},
      {-98765.4321, "-9.8765432100E+04"},
      {RoundToFloat48(2.0 / 3.0), " 6.6666666667E-01"},
      {RoundToFloat48(std::numbers::pi), " 3.1415926536E+00"},
      {9.99999999999e5, " 1.0000000000E+06"},
      {-9.99999999999e5, "-1.0000000000E+06"},
      {kLargest, " 1.7014118346E+38"},
      {kSmallest, " 2.9387358771E-39"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatScientific(c.value), c.text) << c.value;
}

struct FixedCase {
  double value;
  int width;
  const char* text;
};

// The value is rounded half away from zero to an integer and padded on the left to the width. A
// width that is too small or negative adds nothing, and large values print every digit of the
// exact double.
TEST(Float48Text, FixedForm) {
  const FixedCase cases[] = {
      {3.7, 5, "    4"},
      {-2.5, 3, " -3"},
      {2.5, 0, "3"},
      {15.0, 4, "  15"},
      {1234567.0, 3, "1234567"},
      {-0.4, 2, " 0"},  // rounds to zero, which has no sign
      {-0.5, 0, "-1"},
      {7.0, -3, "7"},
      {1e20, 0, "100000000000000000000"},
      {-kLargest, 0, "-170141183460314489226776631181521715200"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.width), c.text) << c.value << " in " << c.width;
  }
}

}  // namespace
}  // namespace vortan
