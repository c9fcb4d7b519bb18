/*
 * Checks ReadDecimal, which reads text as a decimal number under DecimalRules and returns a
 * DecimalReading. The reading either gives the index where the text stops being a number, or a
 * value with a range that tells overflow and underflow apart. The table pairs each text with a
 * rule set; the two tests at the end cover mantissas far longer than a double's precision.
 */
#include "base/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vortan {
namespace {

// The largest size_t marks cases that expect no misfit, because no real index into these short
// texts can reach it.
constexpr size_t kNumber = static_cast<size_t>(-1);  // no misfit: the whole text is a number

struct Case {
  const char* text;
  DecimalRules rules;
  size_t misfit;
  double value;
  DecimalRange range;
};

// Designated initializers change one rule and keep the defaults for the rest: kStrict needs digits
// on both sides of a point, and kUnsigned forbids a sign.
constexpr DecimalRules kLoose{};
constexpr DecimalRules kStrict{.digitsBothSidesOfPoint = true};
constexpr DecimalRules kUnsigned{.sign = false};

// The misfit is the first index that cannot continue the number. In "1.2.3" it is 3, the second
// point. In "1e+" it is 3, the end of the text, since the exponent has no digits. In "+-5" it is
// 1, because only one sign is allowed.
const Case kCases[] = {
    {"12", kLoose, kNumber, 12, DecimalRange::kInRange},
    {"-1.5", kLoose, kNumber, -1.5, DecimalRange::kInRange},
    {"+2.5E2", kLoose, kNumber, 250, DecimalRange::kInRange},
    {"1e-2", kLoose, kNumber, 0.01, DecimalRange::kInRange},
    {"1.", kLoose, kNumber, 1, DecimalRange::kInRange},
    {".5", kLoose, kNumber, 0.5, DecimalRange::kInRange},
    // Places where the text stops being a number.
    {"1.", kStrict, 2, 0, DecimalRange::kInRange},
    {".5", kStrict, 0, 0, DecimalRange::kInRange},
    {"", kLoose, 0, 0, DecimalRange::kInRange},
    {"-", kLoose, 1, 0, DecimalRange::kInRange},
    {".", kLoose, 1, 0, DecimalRange::kInRange},
    {"+-5", kLoose, 1, 0, DecimalRange::kInRange},
    {"1e", kLoose, 2, 0, DecimalRange::kInRange},
    {"1e+", kLoose, 3, 0, DecimalRange::kInRange},
    {"12x", kLoose, 2, 0, DecimalRange::kInRange},
    {"1.2.3", kLoose, 3, 0, DecimalRange::kInRange},
    {" 1", kLoose, 0, 0, DecimalRange::kInRange},
    {"-1", kUnsigned, 0, 0, DecimalRange::kInRange},
    {"inf", kLoose, 0, 0, DecimalRange::kInRange},
    {"0x10", kLoose, 1, 0, DecimalRange::kInRange},
    // Beyond what a double holds, told apart by the number's size, not by how it is written.
    {"1e400", kLoose, kNumber, HUGE_VAL, DecimalRange::kTooLarge},
    {"-1e400", kLoose, kNumber, -HUGE_VAL, DecimalRange::kTooLarge},
    {"1e-400", kLoose, kNumber, 0, DecimalRange::kTooSmall},
    {"-1e-400", kLoose, kNumber, -0.0, DecimalRange::kTooSmall},
    {"0.0000001e-400", kLoose, kNumber, 0, DecimalRange::kTooSmall},
};

TEST(ReadDecimal, ReportsValueMisfitAndRange) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const DecimalReading reading = ReadDecimal(c.text, c.rules);
    // For a misfit only its position is checked; value and range are not looked at.
    if (c.misfit != kNumber) {
      ASSERT_TRUE(reading.misfit.has_value());
      EXPECT_EQ(*reading.misfit, c.misfit);
      continue;
    }
    ASSERT_TRUE(reading.IsNumber());
    EXPECT_EQ(reading.range, c.range);
    EXPECT_EQ(reading.value, c.value);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is compared separately; "-1e-400"
    // must underflow to a negative zero.
    EXPECT_EQ(std::signbit(reading.value), std::signbit(c.value));
  }
}

// Digits far beyond a double's precision, and an exponent that brings them back into range.
TEST(ReadDecimal, LongTextsAreClassifiedByTheirSize) {
  // The 501-digit mantissa is 1e500, which alone is beyond a double. With e-400 it is 1e100 and in
  // range. EXPECT_DOUBLE_EQ allows the last bits to differ from rounding.
  const std::string manyDigits = "1" + std::string(500, '0') + "e-400";
  const DecimalReading large = ReadDecimal(manyDigits);
  EXPECT_EQ(large.range, DecimalRange::kInRange);
  EXPECT_DOUBLE_EQ(large.value, 1e100);

  // The mantissa 1e400 times 1e-5 is 1e395, still above a double's largest value of about 1.8e308,
  // so the text is too large.
  const std::string hugeMantissa = "1" + std::string(400, '0') + "e-5";
  EXPECT_EQ(ReadDecimal(hugeMantissa).range, DecimalRange::kTooLarge);
}

}  // namespace
}  // namespace vortan
