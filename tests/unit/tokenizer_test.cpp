// The tokenizer as the interpreter drives it: a script is loaded, the reading position is put
// at its first line, and tokens are read one by one with their codes and texts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/exit.h"
#include "builtins/libraries.h"
#include "interp/interpreter.h"
#include "interp/tokens.h"

namespace vortan {
namespace {

// A token as NextToken leaves it. A null text means "do not look at TokenText".
struct Expected {
  // Code that interp.Token must equal after the matching NextToken.
  int16_t code;
  const char* text = nullptr;
};

struct TokenCase {
  const char* name;
  const char* script;  // lines separated by '\n'
  std::vector<Expected> tokens;
};

// Writes a script to a temporary file for the life of the object; the name joins the process id
// with a running counter, so scripts from one test, or from tests run in parallel processes, do
// not clash.
class ScriptFile {
 public:
  explicit ScriptFile(const std::string& text) {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("vortan_tokenizer_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + ".anx");
    // Binary mode keeps the '\n' separators as given, and the extra '\n' ends the last line.
    std::ofstream(path_, std::ios::binary) << text << '\n';
  }
  // Removes the script even when the test fails.
  ~ScriptFile() { std::filesystem::remove(path_); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Loads the script and puts the reading position at the start of the given line.
void LoadAt(ScriptInterpreter& interp, const ScriptFile& file, int line = 1) {
  interp.LoadFile(file.Path());
  interp.JumpTo(line, 1);
}

// Built once as a function-local static so that ValuesIn can take it when the suite is
// instantiated.
const std::vector<TokenCase>& Cases() {
  // Each entry lists the expected codes in order, with a text checked only where one is given;
  // since operators and single characters leave TokenText untouched, a text after them is the
  // previous word's. Example: in 2else the e after the digits opens an exponent, giving the real
  // 2e, and the word restarts at LSE.
  static const std::vector<TokenCase> cases = {
      // Only the word stops end a word, so "=" and what follows it belong to the name.
      {"equals_inside_word", "name=name", {{kTokUnknown, "NAME=NAME"}}},
      {"less_inside_word", "x<>10", {{kTokUnknown, "X<>10"}}},
      {"dot_and_quote_inside_word", "a.b'c", {{kTokUnknown, "A.B'C"}}},
      // ":" stops a word; operators and single characters leave TokenText as it was.
      {"assignment_without_blanks", "name:=5",
       {{kTokUnknown, "NAME"}, {kTokAssign, "NAME"}, {kTokIntegerLit, "5"}}},
      {"colon_then_equals", "a : = b", {{kTokUnknown, "A"}, {kTokColon, "A"}, {kTokEqual, "A"}, {kTokUnknown, "B"}}},
      {"not_equal_one_token", "a <> b", {{kTokUnknown, "A"}, {kTokNotEqual, "A"}, {kTokUnknown, "B"}}},
      {"less_blank_greater_two_tokens", "a < > b",
       {{kTokUnknown, "A"}, {kTokLess}, {kTokGreater}, {kTokUnknown, "B"}}},
      {"relations", "1 >= 2 <= 3 > 4 < 5 = 6",
       {{kTokIntegerLit, "1"}, {kTokGreaterEq, "1"}, {kTokIntegerLit, "2"}, {kTokLessEq},
        {kTokIntegerLit, "3"}, {kTokGreater}, {kTokIntegerLit, "4"}, {kTokLess},
        {kTokIntegerLit, "5"}, {kTokEqual}, {kTokIntegerLit, "6"}}},
      {"number_then_operator_without_blank", "3<4", {{kTokIntegerLit, "3"}, {kTokLess}, {kTokIntegerLit, "4"}}},
      {"unknown_operator_pairs", "1 == 2 =< 3 >< 4 => 5 :< 6 :> 7 :",
       {{kTokIntegerLit}, {kTokBadOperator}, {kTokIntegerLit}, {kTokBadOperator},
        {kTokIntegerLit}, {kTokBadOperator}, {kTokIntegerLit}, {kTokBadOperator},
        {kTokIntegerLit}, {kTokBadOperator}, {kTokIntegerLit}, {kTokBadOperator},
        {kTokIntegerLit, "7"}, {kTokColon}}},
      // An operator takes at most two characters.
      {"three_operator_characters", "<>=", {{kTokNotEqual}, {kTokEqual}}},
      {"single_characters", "%()*+,-/;[]",
       {{kTokPercent}, {kTokLParen}, {kTokRParen}, {kTokStar}, {kTokPlus}, {kTokComma},
        {kTokMinus}, {kTokSlash}, {kTokSemicolon}, {kTokLBracket}, {kTokRBracket}}},
      {"call_punctuation", "f(x,y)",
       {{kTokUnknown, "F"}, {kTokLParen}, {kTokUnknown, "X"}, {kTokComma},
        {kTokUnknown, "Y"}, {kTokRParen, "Y"}}},
      // String literals: the delimiter doubled stands for itself, the other quote is plain.
      {"doubled_apostrophe", "'it''s'", {{kTokString, "it's"}}},
      {"doubled_double_quote", "\"say \"\"hi\"\"\"", {{kTokString, "say \"hi\""}}},
      {"apostrophe_inside_double_quotes", "\"it's\"", {{kTokString, "it's"}}},
      {"empty_literals", "'' \"\"", {{kTokString, ""}, {kTokString, ""}}},
      {"literal_ends_at_delimiter", "'a'b 'x'", {{kTokString, "a"}, {kTokUnknown, "B"}, {kTokString, "x"}}},
      {"doubled_delimiter_at_line_end", "'a'''", {{kTokString, "a'"}}},
      {"keywords_inside_literal", "'IF {x} ENDIF'", {{kTokString, "IF {x} ENDIF"}}},
      {"literal_keeps_letter_case", "'MiXeD'", {{kTokString, "MiXeD"}}},
      // Numbers.
      {"integer", "12", {{kTokIntegerLit, "12"}}},
      {"real_with_point", "1.5", {{kTokReal, "1.5"}}},
      {"real_with_exponent_only", "1E5", {{kTokReal, "1E5"}}},
      {"signed_exponent", "1E+3 2e-1", {{kTokReal, "1E+3"}, {kTokReal, "2e-1"}}},
      {"point_then_exponent", "1.E2", {{kTokReal, "1.E2"}}},
      {"exponent_sign_at_any_distance", "1E5+3", {{kTokReal, "1E5+3"}}},
      {"second_sign_ends_number", "1E5+3-2", {{kTokReal, "1E5+3"}, {kTokMinus}, {kTokIntegerLit, "2"}}},
      {"sign_without_exponent_ends_number", "1+2", {{kTokIntegerLit, "1"}, {kTokPlus}, {kTokIntegerLit, "2"}}},
      {"letters_after_digits", "12abc", {{kTokIntegerLit, "12"}, {kTokUnknown, "ABC"}}},
      {"exponent_mark_before_letters", "1e5x", {{kTokReal, "1e5"}, {kTokUnknown, "X"}}},
      {"e_after_digits_is_exponent", "2else", {{kTokReal, "2e"}, {kTokUnknown, "LSE"}}},
      {"number_before_keyword", "9STEP 4", {{kTokIntegerLit, "9"}, {kTokStep}, {kTokIntegerLit, "4"}}},
      {"number_then_colon", "5:2", {{kTokIntegerLit, "5"}, {kTokColon}, {kTokIntegerLit, "2"}}},
      // Remarks.
      {"remark_between_tokens", "a { IF x } b", {{kTokUnknown, "A"}, {kTokUnknown, "B"}}},
      {"remark_without_blanks", "{x}a", {{kTokUnknown, "A"}}},
      {"brace_inside_word", "a{y}b", {{kTokUnknown, "A{Y}B"}}},
      {"remarks_do_not_nest", "{ a { b } c }", {{kTokUnknown, "C"}, {kTokUnknown, "}"}}},
      {"remark_over_lines", "a { one\ntwo WEND\n} b", {{kTokUnknown, "A"}, {kTokUnknown, "B"}}},
      {"tab_is_a_blank", "\ta\tb\t", {{kTokUnknown, "A"}, {kTokUnknown, "B"}}},
      {"empty_and_blank_lines", "a\n\n  \t \nb", {{kTokUnknown, "A"}, {kTokUnknown, "B"}}},
      // Keywords in any letter case; synonyms share a code.
      {"lower_case_keywords", "if then else endif while wend endwhile",
       {{kTokIf, "IF"}, {kTokThen}, {kTokElse}, {kTokEndif}, {kTokWhile}, {kTokWend}, {kTokWend, "ENDWHILE"}}},
      {"mixed_case_keywords", "WriteLn Procedure routine Var local EndFunc",
       {{kTokWriteln, "WRITELN"}, {kTokProcedure}, {kTokProcedure}, {kTokLocal}, {kTokLocal}, {kTokEndProc}}},
      {"built_in_command_name", "sqrt Sqrt", {{kTokRoutine, "SQRT"}, {kTokRoutine, "SQRT"}}},
      // Only letters a to z are upper-cased.
      {"upper_name_letters_only", "a\xe9z_1", {{kTokUnknown, "A\xe9Z_1"}}},
      // A word ending in byte 255 gives that byte back to start the next word.
      {"byte_255_starts_next_word", "ab\xff", {{kTokUnknown, "AB"}, {kTokUnknown, "\xff"}}},
  };
  return cases;
}

// Runs ReadsTokensInOrder once for each TokenCase from Cases.
class TokenizerTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTable, ReadsTokensInOrder) {
  const TokenCase& c = GetParam();
  ScriptFile file(c.script);
  ScriptInterpreter interp(MathStringCommands());
  LoadAt(interp, file);
  // Each step compares the code and, where one is given, the text; a mismatch reports its index so
  // the failing token can be found in the script.
  for (size_t i = 0; i < c.tokens.size(); ++i) {
    interp.NextToken();
    EXPECT_EQ(interp.Token, c.tokens[i].code) << "token " << i << " of \"" << c.script << "\"";
    if (c.tokens[i].text) {
      EXPECT_EQ(std::string(interp.TokenText), c.tokens[i].text) << "token " << i;
    }
  }
  // Two more reads must both give kTokEnd: no token is left over, and reading past the end neither
  // fails nor moves back.
  interp.NextToken();
  EXPECT_EQ(interp.Token, kTokEnd) << "nothing after the expected tokens";
  interp.NextToken();
  EXPECT_EQ(interp.Token, kTokEnd) << "the end stays the end";
}

// Each case is named after its name field, which gtest requires to be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tokenizer, TokenizerTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

// LinePos is the 1-based column just after the token: abc fills columns 3 to 5, giving 6; 'x'
// fills 8 to 10, giving 11; 12.5 fills 12 to 15, giving 16.
TEST(Tokenizer, PositionIsJustPastTheToken) {
  ScriptFile file("  abc  'x' 12.5");
  ScriptInterpreter interp(MathStringCommands());
  LoadAt(interp, file);
  interp.NextToken();
  EXPECT_EQ(interp.LinePos, 6);
  interp.NextToken();
  EXPECT_EQ(interp.LinePos, 11);
  interp.NextToken();
  EXPECT_EQ(interp.LinePos, 16);
  EXPECT_EQ(interp.LineNo, 1);
}

TEST(Tokenizer, PeekThenNextGiveTheSameToken) {
  ScriptFile file("a := 'txt' + 1.5 { r }\n  WRITELN");
  ScriptInterpreter interp(MathStringCommands());
  LoadAt(interp, file);
  for (int i = 0; i < 6; ++i) {
    const int line = interp.LineNo;
    const int pos = interp.LinePos;
    const int16_t before = interp.Token;
    const int16_t peeked = interp.PeekToken();
    EXPECT_EQ(interp.LineNo, line) << "peek " << i << " moved the line";
    EXPECT_EQ(interp.LinePos, pos) << "peek " << i << " moved the position";
    EXPECT_EQ(interp.Token, before) << "peek " << i << " changed the current token";
    interp.NextToken();
    EXPECT_EQ(interp.Token, peeked) << "token " << i;
  }
  EXPECT_EQ(interp.Token, kTokWriteln);
  EXPECT_EQ(interp.LineNo, 2);
  // Nothing follows WRITELN, so a peek there sees the end.
  EXPECT_EQ(interp.PeekToken(), kTokEnd);
}

// Peeking at the string literal leaves TokenText at the previous word; only NextToken replaces it.
TEST(Tokenizer, PeekDoesNotChangeTokenText) {
  ScriptFile file("first 'second'");
  ScriptInterpreter interp(MathStringCommands());
  LoadAt(interp, file);
  interp.NextToken();
  EXPECT_EQ(interp.PeekToken(), kTokString);
  EXPECT_EQ(std::string(interp.TokenText), "FIRST");
  interp.NextToken();
  EXPECT_EQ(std::string(interp.TokenText), "second");
}

// Words are classified when read: keyword, routine, local, global or unknown.
TEST(Tokenizer, GlobalVariableNameIsClassified) {
  ScriptFile file("GLOBAL counter : INTEGER ENDVAR\nCounter COUNTERX pi");
  ScriptInterpreter interp(MathStringCommands());
  LoadAt(interp, file, 2);
  interp.NextToken();
  EXPECT_EQ(interp.Token, kTokGlobalVar);
  EXPECT_EQ(std::string(interp.TokenText), "COUNTER");
  interp.NextToken();
  EXPECT_EQ(interp.Token, kTokUnknown);
  interp.NextToken();
  EXPECT_EQ(interp.Token, kTokRoutine);
}

// A fault ends the run with the report of its line and of the position reached.
struct FaultCase {
  const char* name;
  const char* script;
  // Exact text expected on standard output, including the final newline.
  const char* report;
};

class TokenizerFaults : public ::testing::TestWithParam<FaultCase> {};

// Reads up to 20 tokens, more than any fault script holds; the fault must throw ProgramExit with
// code 100 after printing its report. Without a fault the reads stop at kTokEnd, exitCode stays -1
// and the test fails.
TEST_P(TokenizerFaults, ReportsWhereTheFaultWasFound) {
  const FaultCase& c = GetParam();
  ScriptFile file(c.script);
  ScriptInterpreter interp(MathStringCommands());
  LoadAt(interp, file);
  int exitCode = -1;
  ::testing::internal::CaptureStdout();
  try {
    for (int i = 0; i < 20; ++i) interp.NextToken();
  } catch (const ProgramExit& e) {
    exitCode = e.code;
  }
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(exitCode, 100);
  EXPECT_EQ(out, c.report);
}

INSTANTIATE_TEST_SUITE_P(
    Tokenizer, TokenizerFaults,
    ::testing::Values(
        FaultCase{"unterminated_literal", "a 'abc",
                  "Interpreter Error on line 1 offset 7\nError recieved : String is not terminated on this line.\n"},
        FaultCase{"literal_not_continued_on_next_line", "'abc\ndef'",
                  "Interpreter Error on line 1 offset 5\nError recieved : String is not terminated on this line.\n"},
        FaultCase{"two_points", "1.2.3",
                  "Interpreter Error on line 1 offset 4\nError recieved : Improper place for \".\".\n"},
        FaultCase{"point_after_exponent", "1E2.5",
                  "Interpreter Error on line 1 offset 4\nError recieved : Improper place for \".\".\n"},
        FaultCase{"two_exponents", "x 1e2E3",
                  "Interpreter Error on line 1 offset 6\nError recieved : Multiple E characters are not allowed.\n"},
        FaultCase{"remark_open_at_end", "a { open\nstill open",
                  "Interpreter Error on line 3 offset 11\nError recieved : Remark not closed before end of file.\n"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vortan
