#include "base/float48.h"

#include <cstring>

#include <bit>
#include <charconv>
#include <cmath>

#include "base/exit.h"

namespace vortan {

namespace {

// A double carries 52 fraction bits, a Float48 39: the low 13 are rounded away.
constexpr int kDoubleFractionBits = 52;
constexpr int kFractionBits = 39;
constexpr int kDroppedBits = kDoubleFractionBits - kFractionBits;
constexpr uint64_t kDroppedMask = (uint64_t{1} << kDroppedBits) - 1;
constexpr uint64_t kFractionMask = (uint64_t{1} << kFractionBits) - 1;
constexpr uint64_t kSignBit = uint64_t{1} << 63;

constexpr int kDoubleBias = 1023;
constexpr int kFloat48Bias = 129;
constexpr int kBiasShift = kDoubleBias - kFloat48Bias;

// Bit patterns of 2^-128 (the smallest Float48) and of 2^127 (the first magnitude beyond
// the largest). Infinities and NaNs have larger patterns, so one comparison rejects them too.
constexpr uint64_t kSmallestBits = uint64_t{kDoubleBias - 128} << kDoubleFractionBits;
constexpr uint64_t kLimitBits = uint64_t{kDoubleBias + 127} << kDoubleFractionBits;

// Rounds a double to the nearest Float48 value, working on its IEEE bits: this runs on every
// store of a REAL variable. The result is the rounded double's bits (0 for anything below the
// smallest Float48); false when the value is out of range.
bool RoundDoubleBits(double value, uint64_t& bits) {
  const uint64_t raw = std::bit_cast<uint64_t>(value);
  uint64_t magnitude = raw & ~kSignBit;
  // Ties to even: just under one half, plus one when the kept part is odd. A carry out of the
  // fraction lands in the exponent field, which is exactly the bump the value needs.
  magnitude += (kDroppedMask >> 1) + ((magnitude >> kDroppedBits) & 1);
  magnitude &= ~kDroppedMask;
  if (magnitude >= kLimitBits) return false;
  bits = magnitude < kSmallestBits ? 0 : magnitude | (raw & kSignBit);
  return true;
}

Float48 Float48FromBits(uint64_t bits) {
  Float48 result;
  if (bits == 0) return result;
  const uint64_t exponent = ((bits & ~kSignBit) >> kDoubleFractionBits) - kBiasShift;
  const uint64_t fraction = (bits >> kDroppedBits) & kFractionMask;
  result.bytes[0] = static_cast<uint8_t>(exponent);
  for (int i = 0; i < 5; ++i) result.bytes[1 + i] = static_cast<uint8_t>(fraction >> (8 * i));
  if (bits & kSignBit) result.bytes[5] |= 0x80;
  return result;
}

}  // namespace

double Float48::ToDouble() const {
  if (bytes[0] == 0) return 0.0;
  static_assert(std::endian::native == std::endian::little);
  uint64_t fraction = 0;  // bytes 1 to 5, least significant first, as the host keeps integers
  std::memcpy(&fraction, bytes + 1, 5);
  const uint64_t sign = (fraction >> kFractionBits) & 1;
  fraction &= kFractionMask;
  const uint64_t exponent = uint64_t{bytes[0]} + kBiasShift;
  return std::bit_cast<double>((sign << 63) | (exponent << kDoubleFractionBits) |
                               (fraction << kDroppedBits));
}

bool Float48::TryFromDouble(double value, Float48& out) {
  uint64_t bits = 0;
  if (!RoundDoubleBits(value, bits)) return false;
  out = Float48FromBits(bits);
  return true;
}

Float48 Float48::FromDouble(double value) {
  Float48 result;
  if (!TryFromDouble(value, result)) RunTimeError(RunTimeFault::kFloatOverflow);
  return result;
}

double RoundToFloat48(double value) {
  uint64_t bits = 0;
  if (!RoundDoubleBits(value, bits)) RunTimeError(RunTimeFault::kFloatOverflow);
  return std::bit_cast<double>(bits);
}

double CheckRange(double value) {
  // Written so that a NaN fails the test as well.
  if (!(std::fabs(value) < 0x1p127)) RunTimeError(RunTimeFault::kFloatOverflow);
  return value;
}

int32_t TruncToLongint(double value) {
  // Anything strictly between these two truncates into the 32-bit range; NaN fails both.
  if (!(value > -2147483649.0 && value < 2147483648.0)) RunTimeError(RunTimeFault::kInvalidTruncation);
  return static_cast<int32_t>(value);
}

double RoundHalfAway(double value) { return std::round(value); }

std::string FormatScientific(double value) {
  // A zero of either sign prints as a positive zero.
  if (value == 0) value = 0.0;
  // to_chars is locale-independent and rounds from the exact binary value; a mantissa that
  // rounds up to 10 moves into the exponent by itself.
  char digits[40];
  const auto end = std::to_chars(digits, digits + sizeof digits, std::fabs(value),
                                 std::chars_format::scientific, 10)
                       .ptr;
  std::string text(1, std::signbit(value) ? '-' : ' ');
  text.append(digits, end);
  const auto e = text.find('e');
  if (e != std::string::npos) text[e] = 'E';
  return text;
}

std::string FormatFixed(double value, int width) {
  double rounded = RoundHalfAway(value);
  // -0.4 rounds to a negative zero, which must not print a sign.
  if (rounded == 0) rounded = 0.0;
  // Every double beyond 2^53 is a whole number, so fixed form with no decimals prints its
  // exact digits, as far beyond the 64-bit integers as the value goes.
  char digits[400];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, rounded, std::chars_format::fixed, 0).ptr;
  const auto length = static_cast<int>(end - digits);
  std::string text;
  if (width > length) text.assign(static_cast<size_t>(width - length), ' ');
  text.append(digits, end);
  return text;
}

}  // namespace vortan
