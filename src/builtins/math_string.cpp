// The math, string and memory commands. Real arithmetic is done in double; a result is
// rounded to Float48 when it is delivered, and a result beyond the Float48 range makes the
// command fail instead of stopping the run with a range error.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal_text.h"
#include "base/float48.h"
#include "builtins/libraries.h"
#include "builtins/clock.h"
#include "builtins/memory.h"

namespace vortan {

namespace {

// The seed of "random": it starts at 0 in every run and is never taken from the clock, so a
// script draws the same numbers every time it runs.
uint32_t randomSeed = 0;

constexpr uint32_t kRandomMultiplier = 134775813u;
constexpr uint32_t kLow16Bits = 0xFFFF;
constexpr size_t kMaxText = 255;

// The Float48 nearest to pi, exactly as the constant has always been stored.
constexpr Float48 kPi{{0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}};

// --- Real functions -------------------------------------------------------------------------

void Pi() {
  ResultArea.real = kPi;
  Succeed();
}

// Logarithm to the base whose natural logarithm is lnBase; undefined for x <= 0.
void Logarithm(double lnBase) {
  const double x = ArgReal(0);
  if (x <= 0) return Fail();
  ReturnReal(std::log(x) / lnBase);
}

void SquareRoot() {
  const double x = ArgReal(0);
  if (x < 0) return Fail();
  ReturnReal(std::sqrt(x));
}

// No tolerance: only a divisor that is exactly zero fails.
void Tangent() {
  const double x = ArgReal(0);
  const double c = std::cos(x);
  if (c == 0) return Fail();
  ReturnReal(std::sin(x) / c);
}

void Cotangent() {
  const double x = ArgReal(0);
  const double s = std::sin(x);
  if (s == 0) return Fail();
  ReturnReal(std::cos(x) / s);
}

// Both inverse functions go through the arctangent, so the ends -1 and 1 are outside their
// domain, and "arccos" of a negative x lands between -pi/2 and 0.
void ArcSine() {
  const double x = ArgReal(0);
  if (std::fabs(x) >= 1) return Fail();
  ReturnReal(std::atan(x / std::sqrt(1.0 - x * x)));
}

void ArcCosine() {
  const double x = ArgReal(0);
  if (std::fabs(x) >= 1 || x == 0) return Fail();
  ReturnReal(std::atan(std::sqrt(1.0 - x * x) / x));
}

// "round" drops the fraction just like "trunc".
void Truncate() {
  const double whole = std::trunc(ArgReal(0));
  if (whole < -2147483648.0 || whole > 2147483647.0) return Fail();
  ReturnLongint(static_cast<int32_t>(whole));
}

void Random() {
  const uint32_t range = static_cast<uint32_t>(ArgLongint(0)) & kLow16Bits;
  randomSeed = randomSeed * kRandomMultiplier + 1u;
  ReturnLongint(static_cast<int32_t>((uint64_t{randomSeed} * range) >> 32));
}

// --- Characters and texts -------------------------------------------------------------------

void Chr() {
  ResultArea.ch = static_cast<char>(ArgByte(0));
  Succeed();
}

void Ord() { ReturnByte(static_cast<uint8_t>(ArgChar(0))); }

void Length() { ReturnByte(ArgStringView(0).size()); }

void Copy() {
  const std::string_view s = ArgStringView(0);
  const size_t index = std::max<size_t>(ArgByte(1), 1);
  if (index > s.size()) return ReturnString("");
  ReturnString(s.substr(index - 1, ArgByte(2)));
}

void Insert() {
  const std::string source = ArgString(0);
  std::string target = ArgString(1);
  const int index = std::clamp<int>(ArgInteger(2), 1, static_cast<int>(target.size()) + 1);
  target.insert(static_cast<size_t>(index - 1), source);
  SetArgString(1, target);
  Succeed();
}

void Delete() {
  std::string target = ArgString(0);
  const int index = ArgInteger(1);
  const int count = ArgInteger(2);
  if (count > 0 && index > 0 && index <= static_cast<int>(kMaxText) &&
      index <= static_cast<int>(target.size())) {
    target.erase(static_cast<size_t>(index - 1), std::min<size_t>(count, kMaxText));
    SetArgString(0, target);
  }
  Succeed();
}

void Pos() {
  const std::string_view sub = ArgStringView(0);
  const std::string_view s = ArgStringView(1);
  const size_t at = sub.empty() ? std::string::npos : s.find(sub);
  ReturnByte(at == std::string::npos ? 0 : at + 1);
}

// --- Number conversion ----------------------------------------------------------------------

// A number too small for any REAL is zero; one too large does not fit after its last
// character. The number runs from the first non-blank to the end of the text.
std::optional<size_t> ReadValNumber(std::string_view s, double& value) {
  const size_t start = std::min(s.find_first_not_of(' '), s.size());
  const DecimalReading reading = ReadDecimal(s.substr(start), {.digitsBothSidesOfPoint = true});
  if (reading.misfit) return start + *reading.misfit;
  value = reading.range == DecimalRange::kTooSmall ? 0.0 : reading.value;
  Float48 unused;
  if (reading.range == DecimalRange::kTooLarge || !Float48::TryFromDouble(value, unused)) return s.size();
  return std::nullopt;
}

void Val() {
  const std::string s = ArgString(0);
  double value = 0;
  const std::optional<size_t> misfit = ReadValNumber(s, value);
  SetArgReal(1, misfit ? 0.0 : value);
  ResultArea.integer = static_cast<int16_t>(misfit ? *misfit + 1 : 0);
  Succeed();
}

void Str() {
  SetArgString(1, FormatScientific(ArgReal(0)));
  Succeed();
}

// --- Memory ---------------------------------------------------------------------------------

uint16_t BlockSize(int32_t size) { return static_cast<uint16_t>(static_cast<uint32_t>(size)); }

void GetMem() {
  const uint32_t handle = AllocateBlock(BlockSize(ArgLongint(0)));
  if (handle == 0) return Fail();
  ResultArea.pointer = handle;
  Succeed();
}

void FreeMem() { ReleaseBlock(ArgPointer(0), BlockSize(ArgLongint(1))) ? Succeed() : Fail(); }

}  // namespace

void StartLibrariesAfresh() {
  randomSeed = 0;
  ReleaseAllBlocks();
  ResetClock();
}

std::span<const CommandSpec> MathStringCommands() {
  static const std::vector<CommandSpec> table = {
      ReadsOnlyArguments({"PI", kReal, Pi, {}}),
      ReadsOnlyArguments({"EXP", kReal, [] { ReturnReal(std::exp(ArgReal(0))); }, {{kReal}}}),
      ReadsOnlyArguments({"SIN", kReal, [] { ReturnReal(std::sin(ArgReal(0))); }, {{kReal}}}),
      {"random", kLongint, Random, {{kLongint}}},
      ReadsOnlyArguments({"cos", kReal, [] { ReturnReal(std::cos(ArgReal(0))); }, {{kReal}}}),
      ReadsOnlyArguments({"ln", kReal, [] { Logarithm(1.0); }, {{kReal}}}),
      ReadsOnlyArguments({"log10", kReal, [] { Logarithm(std::log(10.0)); }, {{kReal}}}),
      ReadsOnlyArguments({"log2", kReal, [] { Logarithm(std::log(2.0)); }, {{kReal}}}),
      ReadsOnlyArguments({"abs", kReal, [] { ReturnReal(std::fabs(ArgReal(0))); }, {{kReal}}}),
      ReadsOnlyArguments({"arctan", kReal, [] { ReturnReal(std::atan(ArgReal(0))); }, {{kReal}}}),
      ReadsOnlyArguments({"sqr", kReal, [] { ReturnReal(ArgReal(0) * ArgReal(0)); }, {{kReal}}}),
      ReadsOnlyArguments({"sqrt", kReal, SquareRoot, {{kReal}}}),
      ReadsOnlyArguments({"tan", kReal, Tangent, {{kReal}}}),
      ReadsOnlyArguments({"cotan", kReal, Cotangent, {{kReal}}}),
      ReadsOnlyArguments({"arcsin", kReal, ArcSine, {{kReal}}, "arcSin"}),
      ReadsOnlyArguments({"arccos", kReal, ArcCosine, {{kReal}}}),
      ReadsOnlyArguments({"chr", kChar, Chr, {{kByte}}}),
      {"ord", kByte, Ord, {{kChar}}},
      ReadsOnlyArguments({"trunc", kLongint, Truncate, {{kReal}}}),
      ReadsOnlyArguments({"round", kLongint, Truncate, {{kReal}}}),
      ReadsOnlyArguments({"copy", kString, Copy, {{kString}, {kByte}, {kByte}}}),
      ReadsOnlyArguments({"length", kByte, Length, {{kString}}}),
      {"insert", kNone, Insert, {{kString}, {kString, true}, {kInteger}}},
      {"delete", kNone, Delete, {{kString, true}, {kInteger}, {kInteger}}},
      ReadsOnlyArguments({"pos", kByte, Pos, {{kString}, {kString}}}),
      {"val", kInteger, Val, {{kString}, {kReal, true}}},
      {"str", kNone, Str, {{kReal}, {kString, true}}},
      {"getmem", kPointer, GetMem, {{kLongint}}},
      {"freemem", kNone, FreeMem, {{kPointer}, {kLongint}}},
  };
  return table;
}

}  // namespace vortan
