/*
 * Decides when the bytes after an ESC make a whole terminal key sequence, and maps a whole one to
 * a scan code. ConsoleKeys calls ReadEscape after each byte it collects and ScanCodeOfEscape once
 * the sequence is complete. A scan code comes from the final letter after ESC [ or ESC O, from the
 * number before a '~', or from the Linux console's ESC [ [ letter.
 */
#include "base/escape_keys.h"

#include <cctype>
#include <charconv>

namespace vortan {

namespace {

// The final letter of ESC [ x or ESC O x.
std::optional<ScanCode> ScanCodeOfLetter(char letter) {
  switch (letter) {
    case 'A': return ScanCode::kUp;
    case 'B': return ScanCode::kDown;
    case 'C': return ScanCode::kRight;
    case 'D': return ScanCode::kLeft;
    case 'H': return ScanCode::kHome;
    case 'F': return ScanCode::kEnd;
    case 'P': return ScanCode::kF1;
    case 'Q': return ScanCode::kF2;
    case 'R': return ScanCode::kF3;
    case 'S': return ScanCode::kF4;
    default: return std::nullopt;
  }
}

// The number of ESC [ n ~ (its first parameter).
std::optional<ScanCode> ScanCodeOfNumber(int number) {
  switch (number) {
    case 1: case 7: return ScanCode::kHome;
    case 2: return ScanCode::kInsert;
    case 3: return ScanCode::kDelete;
    case 4: case 8: return ScanCode::kEnd;
    case 5: return ScanCode::kPageUp;
    case 6: return ScanCode::kPageDown;
    case 11: return ScanCode::kF1;
    case 12: return ScanCode::kF2;
    case 13: return ScanCode::kF3;
    case 14: return ScanCode::kF4;
    case 15: return ScanCode::kF5;
    case 17: return ScanCode::kF6;
    case 18: return ScanCode::kF7;
    case 19: return ScanCode::kF8;
    case 20: return ScanCode::kF9;
    case 21: return ScanCode::kF10;
    default: return std::nullopt;
  }
}

bool IsParameter(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == ';'; }

// The Linux console sends F1 to F5 as ESC [ [ A to ESC [ [ E.
bool IsLinuxConsoleFunctionKey(std::string_view afterEscape) {
  return afterEscape.size() >= 2 && afterEscape[0] == '[' && afterEscape[1] == '[';
}

}  // namespace

EscapeReading ReadEscape(std::string_view afterEscape) {
  if (afterEscape.empty()) return EscapeReading::kIncomplete;
  // A first byte other than '[' or 'O' ends the sequence at once; ScanCodeOfEscape then gives
  // nothing for it, since it is shorter than two bytes.
  if (afterEscape[0] != '[' && afterEscape[0] != 'O') return EscapeReading::kComplete;
  if (IsLinuxConsoleFunctionKey(afterEscape)) {
    // The Linux console's form takes exactly one byte after "[[", so "[[" waits and "[[C" is
    // complete.
    return afterEscape.size() >= 3 ? EscapeReading::kComplete : EscapeReading::kIncomplete;
  }
  // Index 0 is the '[' or 'O'; the first byte that is no digit or ';' is the final one. "[15~"
  // completes at the '~'.
  for (size_t i = 1; i < afterEscape.size(); ++i) {
    if (!IsParameter(afterEscape[i])) return EscapeReading::kComplete;
  }
  return EscapeReading::kIncomplete;
}

std::optional<ScanCode> ScanCodeOfEscape(std::string_view afterEscape) {
  if (ReadEscape(afterEscape) != EscapeReading::kComplete || afterEscape.size() < 2) {
    return std::nullopt;
  }
  const char final = afterEscape.back();
  if (IsLinuxConsoleFunctionKey(afterEscape)) {
    if (final < 'A' || final > 'E') return std::nullopt;
    // The letter's distance from 'A' is added to F1: "[[C" gives F1 plus 2.
    return static_cast<ScanCode>(static_cast<int>(ScanCode::kF1) + (final - 'A'));
  }
  if (final != '~') return ScanCodeOfLetter(final);
  // Strips the leading '[' and the final '~'. from_chars stops at ';', so "[3;5~" reads 3, which
  // is Delete.
  const std::string_view parameters = afterEscape.substr(1, afterEscape.size() - 2);
  int number = 0;
  const auto [end, error] =
      std::from_chars(parameters.data(), parameters.data() + parameters.size(), number);
  // No leading digits, as in "[~" or "[;5~", give no key.
  if (error != std::errc() || end == parameters.data()) return std::nullopt;
  return ScanCodeOfNumber(number);
}

}  // namespace vortan
