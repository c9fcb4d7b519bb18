#include "base/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace vortan {

namespace {

bool IsDigitAt(std::string_view text, std::size_t i) {
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

bool IsOneOfAt(std::string_view text, std::size_t i, std::string_view set) {
  return i < text.size() && set.find(text[i]) != std::string_view::npos;
}

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (IsDigitAt(text, i)) ++i;
  return i;
}

// Where the text stops being a number of the rules' form, or none when it is one throughout.
std::optional<std::size_t> FindMisfit(std::string_view text, DecimalRules rules) {
  std::size_t i = 0;
  if (rules.sign && IsOneOfAt(text, i, "+-")) ++i;
  const std::size_t wholeStart = i;
  i = SkipDigits(text, i);
  const bool wholeDigits = i > wholeStart;
  if (!wholeDigits && (rules.digitsBothSidesOfPoint || !IsOneOfAt(text, i, "."))) return i;
  if (IsOneOfAt(text, i, ".")) {
    const std::size_t fractionStart = ++i;
    i = SkipDigits(text, i);
    const bool fractionDigits = i > fractionStart;
    if (!fractionDigits && (rules.digitsBothSidesOfPoint || !wholeDigits)) return i;
  }
  if (IsOneOfAt(text, i, "Ee")) {
    ++i;
    if (IsOneOfAt(text, i, "+-")) ++i;
    if (!IsDigitAt(text, i)) return i;
    i = SkipDigits(text, i);
  }
  if (i != text.size()) return i;
  return std::nullopt;
}

// A number no double can hold: the C library's conversion tells the too small (a result
// below one) from the too large, whatever the lengths of the digits and the exponent.
DecimalReading OutsideDoubles(std::string_view number) {
  const double rough = std::strtod(std::string(number).c_str(), nullptr);
  const DecimalRange range = std::fabs(rough) < 1 ? DecimalRange::kTooSmall : DecimalRange::kTooLarge;
  return {rough, std::nullopt, range};
}

}  // namespace

DecimalReading ReadDecimal(std::string_view text, DecimalRules rules) {
  DecimalReading reading;
  reading.misfit = FindMisfit(text, rules);
  if (reading.misfit) return reading;
  // from_chars takes a leading "-" but not a "+".
  std::string_view number = text;
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), reading.value);
  if (error == std::errc::result_out_of_range) return OutsideDoubles(number);
  return reading;
}

}  // namespace vortan
