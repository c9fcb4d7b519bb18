/*
 * Converts words of the object tool's text to numbers and 6-byte reals back to text. Parsing goes
 * through ReadDecimal, and storable reals also pass a check that Float48 can hold the value.
 * Formatting first rounds the value to its real. It then tries more and more significant digits
 * until the text, parsed again by the same ParseReal and converted, gives the same bytes. The
 * writer and the reader therefore share one parser.
 */
#include "m3d/real_text.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include "base/decimal_text.h"
#include "base/float48.h"

namespace vortan::m3d {

namespace {

// A magnitude too small for a double is zero, as it would be in the file's own format, whose
// smallest numbers are far larger.
NumberText ParseReal(std::string_view word, double& value) {
  const DecimalReading reading = ReadDecimal(word);
  if (!reading.IsNumber()) return NumberText::kNotANumber;
  if (reading.range == DecimalRange::kTooLarge) return NumberText::kOutOfRange;
  value = reading.range == DecimalRange::kTooSmall ? 0.0 : reading.value;
  return NumberText::kGood;
}

// Compares the bytes rather than the values, so the text must land on exactly the stored real.
bool ReadsBackAs(const std::string& text, const Float48& target) {
  double value = 0;
  Float48 again;
  return ParseReal(text, value) == NumberText::kGood && Float48::TryFromDouble(value, again) &&
         std::string_view(reinterpret_cast<const char*>(again.bytes), sizeof again.bytes) ==
             std::string_view(reinterpret_cast<const char*>(target.bytes), sizeof target.bytes);
}

std::string Scientific(double value, int significantDigits) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                                 significantDigits - 1)
                       .ptr;
  return std::string(text, end);
}

std::string Fixed(double value, int decimals) {
  char text[128];
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  return std::string(text, end);
}

// Plain decimals read best for the sizes coordinates usually have; exponents only beyond.
std::string Readable(double value, int significantDigits) {
  const std::string scientific = Scientific(value, significantDigits);
  // The exponent follows the 'e' that scientific form always writes; for example, "1.5e+03" gives
  // 3.
  const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
  if (exponent < -5 || exponent >= 15) return scientific;
  // Keeps the same count of significant digits in fixed form. 1500 at 2 digits is "1.5e+03":
  // exponent 3 gives -2 decimals, clamped to 0, so the result is "1500". 0.0123 at 3 digits has
  // exponent -2 and gives 4 decimals, so the result is "0.0123".
  const int decimals = significantDigits - 1 - exponent;
  return Fixed(value, decimals > 0 ? decimals : 0);
}

}  // namespace

NumberText ParseStorableReal(std::string_view word, double& value) {
  const NumberText result = ParseReal(word, value);
  Float48 unused;
  // A value that a double holds but the 6-byte real cannot is out of range, just as one too large
  // for a double is.
  if (result == NumberText::kGood && !Float48::TryFromDouble(value, unused)) {
    return NumberText::kOutOfRange;
  }
  return result;
}

bool ParseWhole(std::string_view word, long& value) {
  // std::from_chars takes a leading '-' but not a '+', so one '+' is dropped first. "+-5" keeps
  // its '+' and fails.
  if (word.size() > 1 && word[0] == '+' && word[1] != '-') word.remove_prefix(1);
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // ptr == end makes trailing characters, as in "12x", a failure.
  return ec == std::errc() && ptr == end && !word.empty();
}

std::string FormatReal(double value) {
  Float48 target;
  if (!Float48::TryFromDouble(value, target)) return Scientific(value, 17);
  // The search works from the rounded real, not from value, so the text found is the shortest for
  // what is actually stored.
  const double exact = target.ToDouble();
  if (exact == 0) return "0";
  // Seventeen digits pin down any double, and so any 6-byte real: the loop always returns.
  for (int digits = 1; digits < 17; ++digits) {
    // Tries 1, 2, 3 and more significant digits in turn, so the first text that reads back is the
    // shortest this notation gives.
    const std::string text = Readable(exact, digits);
    if (ReadsBackAs(text, target)) return text;
  }
  return Scientific(exact, 17);
}

}  // namespace vortan::m3d
