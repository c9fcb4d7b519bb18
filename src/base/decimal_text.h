// Reading a number written in decimal: [sign] digits ["." digits] [("E"|"e") [sign] digits].
// The reading reports what it found; what a caller does with a number that is too large or
// too small, or with text that is no number, is the caller's own rule.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vortan {

enum class DecimalRange { kInRange, kTooLarge, kTooSmall };

struct DecimalRules {
  bool sign = true;                    // a leading "+" or "-" may come first
  bool digitsBothSidesOfPoint = false;  // "1." and ".5" are numbers unless this is set
};

struct DecimalReading {
  // The nearest double. Too small: zero (or the nearest subnormal) with the number's sign;
  // too large: an infinity with the number's sign.
  double value = 0;
  // The place of the first character that does not fit (the text's length when it ends too
  // early); none when the whole text is a number.
  std::optional<std::size_t> misfit;
  DecimalRange range = DecimalRange::kInRange;

  bool IsNumber() const { return !misfit; }
};

// Reads the whole text as one number; the value is only meaningful when it is one.
DecimalReading ReadDecimal(std::string_view text, DecimalRules rules = {});

}  // namespace vortan
