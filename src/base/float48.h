// The 6-byte real of every script REAL value, of the ".M3D" files and of the FOR limits.
// Byte 0 is the exponent biased by 129 (0 means the value zero); bytes 1..5 hold a 39-bit
// fraction, least significant byte first, with the sign in the top bit of byte 5.
// Arithmetic is carried in doubles; a value is rounded to the nearest Float48 where it is stored.
#pragma once

#include <cstdint>
#include <string>

namespace vortan {

struct Float48 {
  uint8_t bytes[6] = {0, 0, 0, 0, 0, 0};

  // Exact: every Float48 is a double.
  double ToDouble() const;
  // Round to nearest (ties to even). Magnitudes below the smallest Float48 become zero;
  // magnitudes at or above 2^127 (and NaN/inf) end the run with run-time error 205.
  static Float48 FromDouble(double value);
  // Like FromDouble, but reports a value out of range as false instead of ending the run.
  static bool TryFromDouble(double value, Float48& out);
};
static_assert(sizeof(Float48) == 6);

// The double that FromDouble(value) would store: arithmetic results pass through this where a
// script stores them. Ends the run with run-time error 205 when value is out of range.
double RoundToFloat48(double value);

// Checks an arithmetic result: out of the Float48 range (or not finite) is run-time error 205.
double CheckRange(double value);

// Truncation toward zero to 32 bits; outside -2147483648..2147483647 is run-time error 207.
int32_t TruncToLongint(double value);

// Rounding to the nearest whole number, halves away from zero.
double RoundHalfAway(double value);

// The standard scientific form, 17 characters: " 1.5000000000E+01", "-2.5000000000E-01",
// " 0.0000000000E+00" (mantissa rounded to 11 significant digits).
std::string FormatScientific(double value);

// Fixed-point form with no decimals, halves away from zero, right-aligned in width
// characters (wider when needed): 3.7 in 5 gives "    4", -2.5 in 3 gives " -3".
std::string FormatFixed(double value, int width);

}  // namespace vortan
