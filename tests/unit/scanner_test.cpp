// The scanner on its own: lines in, one token (or a fault) with where it ends out.
#include "interp/scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/tokens.h"

namespace vortan {
namespace {

// The script's lines, numbered from 1 as the scanner expects.
class Lines {
 public:
  // Keeps the texts and builds a table of pointers to them, indexed by line number.
  explicit Lines(std::vector<std::string> texts) : texts_(std::move(texts)) {
    // Slot 0 holds no line, so pointers_[n] is line n when lines are numbered from 1.
    pointers_.push_back(nullptr);
    // The pointers refer to the strings now owned by texts_, so they are valid only while this
    // Lines object lives.
    for (const std::string& text : texts_) pointers_.push_back(&text);
  }
  // Hands over the pointer table and the count of real lines, which leaves out the empty slot 0.
  // For example, two lines give three pointers and a count of 2.
  Scanner MakeScanner() const { return Scanner(pointers_, static_cast<int>(texts_.size())); }

 private:
  std::vector<std::string> texts_;
  std::vector<const std::string*> pointers_;
};

// One scan and what it should give: the token code, its text (an upper-cased word or the contents
// of a string) and where it ends.
struct TokenCase {
  const char* name;
  std::vector<std::string> lines;
  int line, pos;  // where the scan starts
  int16_t code;
  std::string text;
  // Positions count from 1, and the end is just past the token, where the next scan starts.
  int endLine, endPos;
};

// Trace of the first two cases: "  total := 1" scanned from 1 skips two blanks, reads "total" at
// 3..7 and ends at 8. Scanned from 8, it skips the blank, reads ":=" at 9..10 and ends at 11.
const TokenCase kTokens[] = {
    {"word_upper_cased", {"  total := 1"}, 1, 1, kTokUnknown, "TOTAL", 1, 8},
    {"assign_after_word", {"  total := 1"}, 1, 8, kTokAssign, "", 1, 11},
    {"integer", {"x := 12;"}, 1, 5, kTokIntegerLit, "12", 1, 8},
    {"real_with_signed_exponent", {"1.5E-3+2"}, 1, 1, kTokReal, "1.5E-3", 1, 7},
    {"second_sign_ends_number", {"1E+3-2"}, 1, 1, kTokReal, "1E+3", 1, 5},
    {"string_with_doubled_quote", {"'it''s'x"}, 1, 1, kTokString, "it's", 1, 8},
    {"string_in_double_quotes", {"\"a'b\""}, 1, 1, kTokString, "a'b", 1, 6},
    {"not_equal", {"a<>b"}, 1, 2, kTokNotEqual, "", 1, 4},
    {"bad_operator", {"=<"}, 1, 1, kTokBadOperator, "", 1, 3},
    {"single_characters", {"(;"}, 1, 2, kTokSemicolon, "", 1, 3},
    {"remark_across_lines", {"{ one", "two } x"}, 1, 1, kTokUnknown, "X", 2, 8},
    {"blank_lines_skipped", {"", "   ", "  y"}, 1, 1, kTokUnknown, "Y", 3, 4},
    {"position_before_line_start", {"z"}, 1, 0, kTokUnknown, "Z", 1, 2},
    // The end: the position moves to the line after the last and stays there.
    {"end_after_last_line", {"a  "}, 1, 2, kTokEnd, "", 2, 4},
    {"end_past_last_line", {"a"}, 5, 3, kTokEnd, "", 5, 3},
    {"empty_script", {}, 0, 0, kTokEnd, "", 1, 1},
};

// Each case gets a fresh scanner over its own lines, and SCOPED_TRACE names the case that failed.
TEST(Scanner, ReadsOneTokenAndWhereItEnds) {
  for (const TokenCase& c : kTokens) {
    SCOPED_TRACE(c.name);
    const Lines lines(c.lines);
    const ScannedToken token = lines.MakeScanner().Scan(c.line, c.pos);
    ASSERT_FALSE(token.fault.has_value());
    EXPECT_EQ(token.code, c.code);
    EXPECT_EQ(token.text, c.text);
    EXPECT_EQ(token.endLine, c.endLine);
    EXPECT_EQ(token.endPos, c.endPos);
  }
}

// The fault position is where the scanner stood when it gave up. For "s := 'abc" scanned from 5,
// the quote is at 6 and the text runs out after 9, so the fault is at 10.
struct FaultCase {
  const char* name;
  std::vector<std::string> lines;
  int line, pos;
  Error error;
  int faultLine, faultPos;  // where the scan stood: what the report shows
};

const FaultCase kFaults[] = {
    {"string_not_terminated", {"s := 'abc"}, 1, 5, Error::kStringNotTerminated, 1, 10},
    {"second_point", {"x 1.2.3"}, 1, 2, Error::kImproperPoint, 1, 6},
    {"point_after_exponent", {"1E5.0"}, 1, 1, Error::kImproperPoint, 1, 4},
    {"second_exponent", {"1E5E2"}, 1, 1, Error::kMultipleExponents, 1, 4},
    {"remark_not_closed", {"a { open", "still open"}, 1, 2, Error::kRemarkNotClosed, 3, 11},
};

TEST(Scanner, ReportsFaultsWhereTheScanStood) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.name);
    const Lines lines(c.lines);
    const ScannedToken token = lines.MakeScanner().Scan(c.line, c.pos);
    ASSERT_TRUE(token.fault.has_value());
    EXPECT_EQ(token.fault->error, c.error);
    EXPECT_EQ(token.fault->line, c.faultLine);
    EXPECT_EQ(token.fault->pos, c.faultPos);
  }
}

// The remarks passed over on the way to a token are noted, if asked for: from the "{" to just
// past the "}", or to the end of the text.
TEST(Scanner, NotesTheRemarksItPassesOver) {
  const Lines lines({"{ a } { b", "c } x", "{ open"});
  const Scanner scanner = lines.MakeScanner();
  std::vector<RemarkSpan> remarks;
  const ScannedToken x = scanner.Scan(1, 1, &remarks);
  EXPECT_EQ(x.text, "X");
  ASSERT_EQ(remarks.size(), 2u);
  EXPECT_EQ(std::vector<int>({remarks[0].startLine, remarks[0].startPos, remarks[0].endLine, remarks[0].endPos}),
            std::vector<int>({1, 1, 1, 6}));
  EXPECT_EQ(std::vector<int>({remarks[1].startLine, remarks[1].startPos, remarks[1].endLine, remarks[1].endPos}),
            std::vector<int>({1, 7, 2, 4}));
  EXPECT_TRUE(remarks[0].closed && remarks[1].closed);
  const ScannedToken end = scanner.Scan(x.endLine, x.endPos, &remarks);
  ASSERT_TRUE(end.fault.has_value());
  ASSERT_EQ(remarks.size(), 3u);
  EXPECT_EQ(remarks[2].startLine, 3);
  EXPECT_FALSE(remarks[2].closed);
}

TEST(Scanner, LineTextOutsideTheScriptIsEmpty) {
  const Lines lines({"first"});
  const Scanner scanner = lines.MakeScanner();
  EXPECT_EQ(scanner.LineText(1), "first");
  EXPECT_EQ(scanner.LineText(0), "");
  EXPECT_EQ(scanner.LineText(2), "");
}

}  // namespace
}  // namespace vortan
