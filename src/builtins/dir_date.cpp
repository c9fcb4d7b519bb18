// The directory, clock and calendar commands. None of them fails: the directory commands
// report trouble through their result, and the clock ignores values it cannot take.
#include <cstdint>
#include <string>
#include <vector>

#include "base/script_files.h"
#include "builtins/clock.h"
#include "builtins/libraries.h"

namespace vortan {

namespace {

// --- Directories ----------------------------------------------------------------------------

// The result byte of a directory command: 0 for success, else the error code, which must not
// wrap to 0 in a byte.
uint8_t ErrorByte(int error) {
  const auto low = static_cast<uint8_t>(error);
  return low != 0 ? low : 255;
}

// Runs a directory service on the path argument; the service returns 0 or the error code.
void RunDirectoryService(int (*service)(const std::string& path)) {
  const int error = service(ArgString(0));
  ResultArea.byte = error == 0 ? 0 : ErrorByte(error);
  Succeed();
}

void ChangeDirectory() { RunDirectoryService(ChangeScriptDirectory); }
void MakeDirectory() { RunDirectoryService(MakeScriptDirectory); }
void RemoveDirectory() { RunDirectoryService(RemoveScriptDirectory); }

// Without drive letters there is one current directory, and every drive number names it.
// A current directory that cannot be read (it was removed) gives the empty text.
void GetDirectory() {
  ResultArea.string.Set(ScriptCurrentDirectory());
  Succeed();
}

// --- Clock ----------------------------------------------------------------------------------

void GetDate() {
  const ClockReading now = ReadClock();
  SetArgWord(0, static_cast<uint16_t>(now.year));
  SetArgWord(1, static_cast<uint16_t>(now.month));
  SetArgWord(2, static_cast<uint16_t>(now.day));
  SetArgWord(3, static_cast<uint16_t>(now.weekday));
  Succeed();
}

void SetDate() {
  SetClockDate(ArgWord(0), ArgWord(1), ArgWord(2));
  Succeed();
}

void GetTime() {
  const ClockReading now = ReadClock();
  SetArgWord(0, static_cast<uint16_t>(now.hour));
  SetArgWord(1, static_cast<uint16_t>(now.minute));
  SetArgWord(2, static_cast<uint16_t>(now.second));
  SetArgWord(3, static_cast<uint16_t>(now.hundredths));
  Succeed();
}

void SetTime() {
  SetClockTime(ArgWord(0), ArgWord(1), ArgWord(2), ArgWord(3));
  Succeed();
}

// --- Julian day numbers ---------------------------------------------------------------------

// The conversions take any numbers, so their 32-bit arithmetic wraps around as machine
// arithmetic does instead of overflowing. Division drops the fraction (towards zero).
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
int32_t Add(int32_t a, int32_t b) { return Wrap(int64_t{a} + b); }
int32_t Sub(int32_t a, int32_t b) { return Wrap(int64_t{a} - b); }
int32_t Mul(int32_t a, int32_t b) { return Wrap(int64_t{a} * b); }
int32_t Div(int32_t a, int32_t positiveDivisor) { return a / positiveDivisor; }

// Fliegel and Van Flandern's formulas for the Gregorian calendar.
int32_t JulianDay(int32_t month, int32_t day, int32_t year) {
  const int32_t t = month < 3 ? -1 : 0;
  const int32_t a = Div(Mul(Div(Add(Add(year, 4900), t), 100), 3), 4);
  const int32_t b = Div(Mul(Sub(Sub(month, 2), Mul(12, t)), 367), 12);
  const int32_t c = Div(Mul(Add(Add(year, 4800), t), 1461), 4);
  return Sub(Add(Sub(Add(c, b), a), day), 32075);
}

struct GregorianDate {
  int32_t month;
  int32_t day;
  int32_t year;
};

GregorianDate CalendarDate(int32_t julian) {
  int32_t l = Add(julian, 68569);
  const int32_t n = Div(Mul(4, l), 146097);
  l = Sub(l, Div(Add(Mul(146097, n), 3), 4));
  const int32_t i = Div(Mul(4000, Add(l, 1)), 1461001);
  l = Add(Sub(l, Div(Mul(1461, i), 4)), 31);
  const int32_t k = Div(Mul(80, l), 2447);
  const int32_t day = Sub(l, Div(Mul(2447, k), 80));
  const int32_t h = Div(k, 11);
  const int32_t month = Sub(Add(k, 2), Mul(12, h));
  const int32_t year = Add(Add(Mul(100, Sub(n, 49)), i), h);
  return {month, day, year};
}

void GregToJul() {
  ResultArea.longint = JulianDay(ArgLongint(0), ArgLongint(1), ArgLongint(2));
  Succeed();
}

void JulToGreg() {
  const GregorianDate date = CalendarDate(ArgLongint(0));
  SetArgLongint(1, date.month);
  SetArgLongint(2, date.day);
  SetArgLongint(3, date.year);
  Succeed();
}

}  // namespace

std::span<const CommandSpec> DirDateCommands() {
  const ParamSpec word{kWord, true};
  const ParamSpec longint{kLongint};
  const ParamSpec longintRef{kLongint, true};
  static const std::vector<CommandSpec> table = {
      {"chdir", kByte, ChangeDirectory, {{kString}}},
      {"getdir", kString, GetDirectory, {{kByte}}, "getDir"},
      {"mkdir", kByte, MakeDirectory, {{kString}}, "mkDir"},
      {"rmDir", kByte, RemoveDirectory, {{kString}}},
      {"getDate", kNone, GetDate, {word, word, word, word}},
      {"setDate", kNone, SetDate, {word, word, word}},
      {"gettime", kNone, GetTime, {word, word, word, word}},
      {"setTime", kNone, SetTime, {word, word, word, word}},
      {"gregToJul", kLongint, GregToJul, {longint, longint, longint}},
      {"julToGreg", kNone, JulToGreg, {longint, longintRef, longintRef, longintRef}},
  };
  return table;
}

}  // namespace vortan
