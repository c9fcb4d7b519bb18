/*
 * Checks the character and string built-ins through MathCall. Value-giving built-ins leave their
 * result in ResultArea as byte, ch, integer or string. insert, delete, val and str instead write
 * back into arguments passed by reference, which the tests read with StringAt or RealAt by
 * argument position counted from 0. Strings are bounded at 255 characters, and many cases sit on
 * that edge or on an index that is 0, negative or past the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "builtins_call.h"

namespace vortan {
namespace {

using testing_support::MathCall;

TEST(BuiltinChars, ChrAndOrdCarryAllEightBits) {
  for (int code : {0, 65, 127, 128, 233, 255}) {
    auto chr = MathCall();
    chr.Byte(static_cast<uint8_t>(code));
    ASSERT_TRUE(chr.Succeeds("chr"));
    // The value is cast back through uint8_t so that codes 128 to 255 compare as themselves
    // whether char is signed or not.
    EXPECT_EQ(static_cast<uint8_t>(ResultArea.ch), code);

    auto ord = MathCall();
    ord.Char(static_cast<char>(code));
    ASSERT_TRUE(ord.Succeeds("ord"));
    EXPECT_EQ(ResultArea.byte, code);
  }
}

TEST(BuiltinStrings, LengthCountsUpTo255) {
  for (size_t n : {0u, 1u, 200u, 255u}) {
    auto call = MathCall();
    call.String(std::string(n, 'x'));
    ASSERT_TRUE(call.Succeeds("length"));
    EXPECT_EQ(ResultArea.byte, n);
  }
}

struct CopyCase {
  const char* s;
  uint8_t index;
  uint8_t count;
  const char* expected;
};

TEST(BuiltinStrings, Copy) {
  // copy treats an index below 1 as 1 and gives an empty string when the index is past the end. It
  // also cuts the count at the end, so copy('hello', 4, 255) is 'lo'.
  const CopyCase cases[] = {
      {"hello", 0, 2, "he"},  // index below 1 counts as 1
      {"hello", 1, 2, "he"},     {"hello", 2, 3, "ell"},  {"hello", 5, 10, "o"},
      {"hello", 4, 255, "lo"},   {"hello", 6, 1, ""},     {"hello", 255, 1, ""},
      {"hello", 3, 0, ""},       {"", 1, 1, ""},
  };
  for (const CopyCase& c : cases) {
    auto call = MathCall();
    call.String(c.s).Byte(c.index).Byte(c.count);
    ASSERT_TRUE(call.Succeeds("copy"));
    EXPECT_EQ(ResultArea.string.Str(), c.expected)
        << "copy('" << c.s << "', " << int{c.index} << ", " << int{c.count} << ")";
  }
}

struct InsertCase {
  std::string source;
  std::string target;
  int16_t index;
  std::string expected;
};

TEST(BuiltinStrings, InsertWritesTheTargetVariable) {
  // Indexes of 1 and below insert at the front, and indexes past the end append. In the last case
  // XY goes before character 255, giving 254 t, XY and t; that is cut to 254 t and X.
  const InsertCase cases[] = {
      {"XY", "abc", 1, "XYabc"},   {"XY", "abc", 0, "XYabc"},  {"XY", "abc", -5, "XYabc"},
      {"XY", "abc", 2, "aXYbc"},   {"XY", "abc", 3, "abXYc"},  {"XY", "abc", 4, "abcXY"},
      {"XY", "abc", 100, "abcXY"}, {"", "abc", 2, "abc"},      {"XY", "", 1, "XY"},
      // The result is cut to 255 characters.
      {std::string(200, 's'), std::string(100, 't'), 1,
       std::string(200, 's') + std::string(55, 't')},
      {"XY", std::string(255, 't'), 255, std::string(254, 't') + "X"},
  };
  for (const InsertCase& c : cases) {
    auto call = MathCall();
    call.String(c.source).String(c.target).Integer(c.index);
    ASSERT_TRUE(call.Succeeds("insert"));
    EXPECT_EQ(call.StringAt(1), c.expected) << "insert at " << c.index;
    EXPECT_EQ(call.StringAt(0), c.source);
  }
}

struct DeleteCase {
  std::string target;
  int16_t index;
  int16_t count;
  std::string expected;
};

TEST(BuiltinStrings, DeleteWritesTheTargetVariable) {
  const std::string long255(255, 'z');
  // A non-positive index or count, or an index past the end, leaves the target unchanged. A count
  // running past the end deletes up to the end. 32767 is the largest int16 count.
  const DeleteCase cases[] = {
      {"abcdef", 2, 3, "aef"},    {"abcdef", 1, 1, "bcdef"}, {"abcdef", 6, 1, "abcde"},
      {"abcdef", 4, 100, "abc"},  {"abcdef", 1, 300, ""},    {"abcdef", 1, 0, "abcdef"},
      {"abcdef", 2, -1, "abcdef"}, {"abcdef", 0, 2, "abcdef"}, {"abcdef", -1, 2, "abcdef"},
      {"abcdef", 7, 1, "abcdef"}, {"", 1, 1, ""},            {long255, 255, 5, long255.substr(1)},
      {long255, 1, 32767, ""},
  };
  for (const DeleteCase& c : cases) {
    auto call = MathCall();
    call.String(c.target).Integer(c.index).Integer(c.count);
    ASSERT_TRUE(call.Succeeds("delete"));
    EXPECT_EQ(call.StringAt(0), c.expected) << "delete(" << c.index << ", " << c.count << ")";
  }
}

struct PosCase {
  const char* sub;
  const char* s;
  int expected;
};

TEST(BuiltinStrings, Pos) {
  // pos returns the 1-based start of the first match. It returns 0 when there is no match,
  // including for an empty substring and for one longer than the text.
  const PosCase cases[] = {
      {"", "abc", 0},     {"", "", 0},        {"a", "abc", 1},     {"b", "abc", 2},
      {"bc", "abcbc", 2}, {"x", "abc", 0},    {"abcd", "abc", 0},  {"abc", "abc", 1},
      {"cb", "abcbc", 3}, {"a", "", 0},
  };
  for (const PosCase& c : cases) {
    auto call = MathCall();
    call.String(c.sub).String(c.s);
    ASSERT_TRUE(call.Succeeds("pos"));
    EXPECT_EQ(ResultArea.byte, c.expected) << "pos('" << c.sub << "', '" << c.s << "')";
  }
}

TEST(BuiltinStrings, PosFindsAMatchEndingAtCharacter255) {
  auto call = MathCall();
  // 252 dots plus 'end' make 255 characters, so the match starts at 253 and uses the last
  // character.
  call.String("end").String(std::string(252, '.') + "end");
  ASSERT_TRUE(call.Succeeds("pos"));
  EXPECT_EQ(ResultArea.byte, 253);
}

struct ValCase {
  const char* s;
  int16_t result;
  double x;
};

TEST(BuiltinVal, ResultIsZeroOrThePlaceOfTheFirstBadCharacter) {
  // Leading blanks are skipped but still count toward the position, and a tab is not a blank. A
  // point and an exponent mark both need digits after them. On failure the variable is set to 0
  // and does not keep the staged 99.
  const ValCase cases[] = {
      {"12.5", 0, 12.5},
      {"  12.5", 0, 12.5},
      {"  12.5x", 7, 0},  // the blanks count
      {"", 1, 0},
      {"   ", 4, 0},
      {"-3", 0, -3},
      {"+4.25", 0, 4.25},
      {"1e3", 0, 1000},
      {"2.5E-2", 0, 0.025},
      {"7E+1", 0, 70},
      {"1.", 3, 0},
      {".5", 1, 0},
      {"1e", 3, 0},
      {"1e+", 4, 0},
      {"1e+x", 4, 0},
      {"12 ", 3, 0},
      {"--1", 2, 0},
      {"-", 2, 0},
      {"1x2", 2, 0},
      {"1.2.3", 4, 0},
      {"\t1", 1, 0},
      {"1e-400", 0, 0},  // too small for any real: zero
      {"1e-39", 0, 0},   // below the smallest Float48: zero
      {"1e39", 5, 0},    // beyond the largest Float48: no character fits after the number
      {"-1e400", 7, 0},
  };
  for (const ValCase& c : cases) {
    auto call = MathCall();
    call.String(c.s).Real(99);
    ASSERT_TRUE(call.Succeeds("val"));
    EXPECT_EQ(ResultArea.integer, c.result) << "val('" << c.s << "')";
    // The expected value is also rounded through Float48, so the equality holds even where the
    // double reference has more bits than Float48 keeps.
    EXPECT_EQ(call.RealAt(1), Float48::FromDouble(c.x).ToDouble()) << "val('" << c.s << "')";
  }
}

TEST(BuiltinVal, StoresTheNumberRoundedToFloat48) {
  auto call = MathCall();
  call.String("3.14159265358979").Real(0);
  ASSERT_TRUE(call.Succeeds("val"));
  EXPECT_EQ(ResultArea.integer, 0);
  EXPECT_EQ(call.RealAt(1), Float48::FromDouble(3.14159265358979).ToDouble());
}

TEST(BuiltinStr, WritesSeventeenCharacterScientificForm) {
  // Each text is 17 characters: a sign or a blank, one digit, a point, ten digits, E, the
  // exponent's sign and two digits. The staged 'previous text' shows the target is replaced, not
  // appended to.
  const std::pair<double, const char*> cases[] = {
      {-2, "-2.0000000000E+00"},  {1.5, " 1.5000000000E+00"}, {0, " 0.0000000000E+00"},
      {1234.5, " 1.2345000000E+03"}, {-0.00025, "-2.5000000000E-04"},
  };
  for (const auto& [x, expected] : cases) {
    auto call = MathCall();
    call.Real(x).String("previous text");
    ASSERT_TRUE(call.Succeeds("str"));
    EXPECT_EQ(call.StringAt(1), expected);
  }
}

}  // namespace
}  // namespace vortan
