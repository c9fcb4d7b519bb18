#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "builtins_call.h"

namespace vortan {
namespace {

namespace fs = std::filesystem;
using testing_support::DirDateCall;

// --- Directories ----------------------------------------------------------------------------

// Works in a fresh temporary directory and puts the current directory back afterwards.
class BuiltinDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "vortan-dir-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base_ = fs::canonical(pattern);
  }
  void TearDown() override {
    fs::current_path(saved_);
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }

  static int PathCommand(const char* name, const std::string& path) {
    auto call = DirDateCall();
    call.String(path);
    EXPECT_TRUE(call.Succeeds(name));
    return ResultArea.byte;
  }
  static std::string GetDir(uint8_t drive) {
    auto call = DirDateCall();
    call.Byte(drive);
    EXPECT_TRUE(call.Succeeds("getdir"));
    return ResultArea.string.Str();
  }

  fs::path saved_;
  fs::path base_;
};

TEST_F(BuiltinDirectory, ChdirToAMissingDirectoryFailsAndStaysPut) {
  ASSERT_EQ(PathCommand("chdir", base_.string()), 0);
  EXPECT_NE(PathCommand("chdir", (base_ / "missing").string()), 0);
  EXPECT_EQ(fs::current_path(), base_);
  EXPECT_NE(PathCommand("chdir", ""), 0);
  EXPECT_EQ(fs::current_path(), base_);
}

TEST_F(BuiltinDirectory, MakeEnterReadLeaveAndRemove) {
  const fs::path sub = base_ / "sub";
  EXPECT_EQ(PathCommand("mkdir", sub.string()), 0);
  EXPECT_TRUE(fs::is_directory(sub));
  EXPECT_NE(PathCommand("mkdir", sub.string()), 0);  // exists already

  EXPECT_EQ(PathCommand("chdir", sub.string()), 0);
  EXPECT_EQ(GetDir(0), sub.string());
  EXPECT_EQ(GetDir(3), sub.string());  // every drive number names the one current directory

  EXPECT_EQ(PathCommand("chdir", ".."), 0);
  EXPECT_EQ(GetDir(0), base_.string());
  EXPECT_EQ(PathCommand("rmDir", "sub"), 0);  // relative to the current directory
  EXPECT_FALSE(fs::exists(sub));
  EXPECT_NE(PathCommand("rmDir", "sub"), 0);
}

TEST_F(BuiltinDirectory, RemovingADirectoryThatIsNotEmptyFails) {
  const fs::path sub = base_ / "full";
  ASSERT_EQ(PathCommand("mkdir", sub.string()), 0);
  ASSERT_EQ(PathCommand("mkdir", (sub / "inner").string()), 0);
  EXPECT_NE(PathCommand("rmDir", sub.string()), 0);
  EXPECT_TRUE(fs::is_directory(sub / "inner"));
}

// A text argument holds at most 255 characters, so the deep path is built one level at a time.
TEST_F(BuiltinDirectory, GetdirCutsALongPathTo255Characters) {
  ASSERT_EQ(PathCommand("chdir", base_.string()), 0);
  fs::path deep = base_;
  const std::string level(40, 'd');
  while (deep.string().size() <= 300) {
    ASSERT_EQ(PathCommand("mkdir", level), 0);
    ASSERT_EQ(PathCommand("chdir", level), 0);
    deep /= level;
  }
  ASSERT_EQ(fs::current_path(), deep);
  EXPECT_EQ(GetDir(0), deep.string().substr(0, 255));
}

// --- Julian day numbers ---------------------------------------------------------------------

int32_t GregToJul(int32_t month, int32_t day, int32_t year) {
  auto call = DirDateCall();
  call.Longint(month).Longint(day).Longint(year);
  EXPECT_TRUE(call.Succeeds("gregToJul"));
  return ResultArea.longint;
}

struct Date {
  int32_t month;
  int32_t day;
  int32_t year;
  bool operator==(const Date&) const = default;
};

Date JulToGreg(int32_t julian) {
  auto call = DirDateCall();
  call.Longint(julian).Longint(-1).Longint(-1).Longint(-1);
  EXPECT_TRUE(call.Succeeds("julToGreg"));
  return {call.LongintAt(1), call.LongintAt(2), call.LongintAt(3)};
}

TEST(BuiltinJulian, KnownDays) {
  EXPECT_EQ(GregToJul(1, 1, 2000), 2451545);
  EXPECT_EQ(GregToJul(3, 1, 2000), 2451605);
  EXPECT_EQ(JulToGreg(2451605), (Date{3, 1, 2000}));
  EXPECT_EQ(JulToGreg(2451545), (Date{1, 1, 2000}));
}

TEST(BuiltinJulian, LeapDaysAtCenturyBoundaries) {
  // 2000 is a leap year, 1900 is not.
  EXPECT_EQ(GregToJul(3, 1, 2000) - GregToJul(2, 29, 2000), 1);
  EXPECT_EQ(GregToJul(3, 1, 2000) - GregToJul(2, 28, 2000), 2);
  EXPECT_EQ(GregToJul(3, 1, 1900) - GregToJul(2, 28, 1900), 1);
  EXPECT_EQ(JulToGreg(GregToJul(2, 28, 1900) + 1), (Date{3, 1, 1900}));
  EXPECT_EQ(JulToGreg(GregToJul(2, 28, 2000) + 1), (Date{2, 29, 2000}));
}

// Compares both conversions for the days from first to last, stride days apart, with the civil
// calendar of the standard library; day 0 of the system clock (1 January 1970) is Julian day
// 2440588. Reports at most a few mismatches.
void CheckAgainstCivilCalendar(std::chrono::sys_days first, std::chrono::sys_days last,
                               int stride) {
  using namespace std::chrono;
  int mismatches = 0;
  for (sys_days d = first; d <= last && mismatches < 5; d += days{stride}) {
    const year_month_day ymd{d};
    const Date date{static_cast<int32_t>(static_cast<unsigned>(ymd.month())),
                    static_cast<int32_t>(static_cast<unsigned>(ymd.day())),
                    static_cast<int32_t>(ymd.year())};
    const auto julian = static_cast<int32_t>(d.time_since_epoch().count() + 2440588);
    const int32_t computed = GregToJul(date.month, date.day, date.year);
    const Date back = JulToGreg(julian);
    if (computed != julian || !(back == date)) {
      ++mismatches;
      ADD_FAILURE() << date.year << "-" << date.month << "-" << date.day << ": gregToJul "
                    << computed << ", expected " << julian << "; julToGreg gives " << back.year
                    << "-" << back.month << "-" << back.day;
    }
  }
}

TEST(BuiltinJulian, AgreesWithTheCivilCalendarBothWays) {
  using namespace std::chrono;
  // Every day around the two century boundaries that scripts meet, then a sample of all years.
  CheckAgainstCivilCalendar(year{1890} / January / 1, year{2110} / December / 31, 1);
  CheckAgainstCivilCalendar(year{1} / January / 1, year{9999} / December / 31, 97);
}

TEST(BuiltinJulian, NonsenseInputFollowsTheFormulas) {
  // Day 0 is the day before the first; days and months count on past their ends.
  EXPECT_EQ(GregToJul(3, 0, 2000), 2451604);
  EXPECT_EQ(GregToJul(1, 32, 2000), GregToJul(2, 1, 2000));
  EXPECT_EQ(GregToJul(13, 1, 1999), GregToJul(1, 1, 2000));
  EXPECT_EQ(GregToJul(2, 30, 2001), GregToJul(3, 2, 2001));
}

// The 32-bit arithmetic wraps around: the day only adds to the result, so one day past the
// largest day number is the smallest one. (Sanitizer builds also catch any signed overflow.)
TEST(BuiltinJulian, ExtremeInputsWrapAround) {
  const int32_t extremes[] = {INT32_MIN, -1, 0, 1, 12, INT32_MAX};
  for (int32_t month : extremes) {
    for (int32_t year : extremes) {
      const auto last = static_cast<uint32_t>(GregToJul(month, INT32_MAX, year));
      const auto first = static_cast<uint32_t>(GregToJul(month, INT32_MIN, year));
      EXPECT_EQ(last + 1u, first) << "month " << month << ", year " << year;
      JulToGreg(month);
      JulToGreg(year);
    }
  }
}

// --- Clock ----------------------------------------------------------------------------------

struct ClockWords {
  uint16_t a, b, c, d;
};

ClockWords ReadClockCommand(const char* name) {
  auto call = DirDateCall();
  call.Word(0xFFFF).Word(0xFFFF).Word(0xFFFF).Word(0xFFFF);
  EXPECT_TRUE(call.Succeeds(name));
  return {call.WordAt(0), call.WordAt(1), call.WordAt(2), call.WordAt(3)};
}

void SetDate(uint16_t year, uint16_t month, uint16_t day) {
  auto call = DirDateCall();
  call.Word(year).Word(month).Word(day);
  EXPECT_TRUE(call.Succeeds("setDate"));
}

void SetTime(uint16_t hour, uint16_t minute, uint16_t second, uint16_t hundredths) {
  auto call = DirDateCall();
  call.Word(hour).Word(minute).Word(second).Word(hundredths);
  EXPECT_TRUE(call.Succeeds("setTime"));
}

unsigned Weekday(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  return weekday{sys_days{std::chrono::year{year} / month / day}}.c_encoding();
}

// Noon, so that the date cannot roll over while the test runs.
TEST(BuiltinClock, SetDateThenGetDateReportsTheDateSet) {
  SetTime(12, 0, 0, 0);
  SetDate(2000, 2, 29);
  ClockWords date = ReadClockCommand("getDate");
  EXPECT_EQ(date.a, 2000);
  EXPECT_EQ(date.b, 2);
  EXPECT_EQ(date.c, 29);
  EXPECT_EQ(date.d, Weekday(2000, 2, 29));

  SetDate(2024, 12, 31);
  date = ReadClockCommand("getDate");
  EXPECT_EQ(date.a, 2024);
  EXPECT_EQ(date.b, 12);
  EXPECT_EQ(date.c, 31);
  EXPECT_EQ(date.d, Weekday(2024, 12, 31));

  const ClockWords time = ReadClockCommand("gettime");
  EXPECT_EQ(time.a, 12);  // setting the date keeps the time of day
}

TEST(BuiltinClock, InvalidDatesAreIgnored) {
  SetTime(12, 0, 0, 0);
  SetDate(2001, 3, 15);
  const uint16_t invalid[][3] = {{1900, 2, 29}, {2001, 2, 29}, {2001, 13, 1}, {2001, 0, 1},
                                 {2001, 4, 31}, {2001, 1, 0},  {0, 1, 1}};
  for (const auto& d : invalid) SetDate(d[0], d[1], d[2]);
  const ClockWords date = ReadClockCommand("getDate");
  EXPECT_EQ(date.a, 2001);
  EXPECT_EQ(date.b, 3);
  EXPECT_EQ(date.c, 15);
}

TEST(BuiltinClock, SetTimeThenGetTimeReportsTheTimeSet) {
  SetTime(13, 30, 15, 50);
  ClockWords time = ReadClockCommand("gettime");
  EXPECT_EQ(time.a, 13);
  EXPECT_EQ(time.b, 30);
  EXPECT_LE(time.d, 99);

  const uint16_t invalid[][4] = {{24, 0, 0, 0}, {1, 60, 0, 0}, {1, 0, 60, 0}, {1, 0, 0, 100}};
  for (const auto& t : invalid) SetTime(t[0], t[1], t[2], t[3]);
  time = ReadClockCommand("gettime");
  EXPECT_EQ(time.a, 13);
  EXPECT_EQ(time.b, 30);
}

}  // namespace
}  // namespace vortan
