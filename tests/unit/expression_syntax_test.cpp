// The expression reader on the grammar's corners: precedence, the kind an operand announces,
// calls read by their parameters' types, and the fault the run raises at each place.
#include "interp/expression_syntax.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/type_codes.h"
#include "interp/keywords.h"
#include "interp/scanner.h"
#include "interp/tokens.h"

namespace vortan {
namespace {

// The tokens of a few lines, as the interpreter's scanner reads them.
class ScannedCursor : public SyntaxCursor {
 public:
  // An empty line is put first so that lines_[1] is the first text line. The pointers are taken
  // after that insert, and lines_ does not change afterwards, so they stay valid while the scanner
  // runs.
  explicit ScannedCursor(const std::vector<std::string>& text) : lines_(text) {
    lines_.insert(lines_.begin(), std::string());
    std::vector<const std::string*> pointers;
    for (const std::string& l : lines_) pointers.push_back(&l);
    const Scanner scanner(pointers, static_cast<int>(lines_.size()) - 1);
    // Each scan starts where the previous token ended. The loop stops at the first fault or the
    // end of the text, so a scanner fault only shortens the token list.
    for (int line = 1, pos = 1;;) {
      ScannedToken t = scanner.Scan(line, pos);
      if (t.fault || t.code == kTokEnd) break;
      // Words the scanner leaves as unknown get whatever code KeywordCode gives their text, so
      // THEN, AND and the like reach the reader with keyword codes.
      if (t.code == kTokUnknown) t.code = KeywordCode(t.text);
      line = t.endLine;
      pos = t.endPos;
      tokens_.push_back(std::move(t));
    }
  }

  SyntaxToken Peek() override {
    // Past the last token an end token with empty text at 0:0 is returned, so the reader always
    // sees an end and never indexes past the vector.
    if (at_ >= tokens_.size()) return SyntaxToken{kTokEnd, {}, 0, 0};
    const ScannedToken& t = tokens_[at_];
    return SyntaxToken{t.code, t.text, t.startLine, t.startPos};
  }
  void Advance() override { ++at_; }
  // The number of tokens consumed so far, which the tests compare with tokensRead.
  size_t Read() const { return at_; }

 private:
  std::vector<std::string> lines_;
  std::vector<ScannedToken> tokens_;
  size_t at_ = 0;
};

using Param = ParameterShape;
constexpr ArgumentForm kValue = ArgumentForm::kValue;

// N, M numbers; S a STRING, C a CHAR; B a BOOLEAN; P a POINTER; F a TEXT file; functions
// TWICE(n) a number, NAME a text, OK a BOOLEAN, ADDR a POINTER; SHOW(s) a procedure;
// SWAP(VAR n); RESET and INC as the system procedures; Q names nothing; ODD cannot be told.
WordMeaning Classify(const SyntaxToken& word) {
  // Only exact matches in this table are found, and any other word is kNothing, as Q is. ODD's
  // kUnknown role makes the reader stop with unknownWord instead of a fault.
  static const std::map<std::string, WordMeaning, std::less<>> kWords = {
      {"N", {WordRole::kVariable, kInteger, {}}},
      {"M", {WordRole::kVariable, kReal, {}}},
      {"S", {WordRole::kVariable, kString, {}}},
      {"C", {WordRole::kVariable, kChar, {}}},
      {"B", {WordRole::kVariable, kBoolean, {}}},
      {"P", {WordRole::kVariable, kPointer, {}}},
      {"F", {WordRole::kVariable, kText, {}}},
      {"TWICE", {WordRole::kRoutine, kLongint, {Param{kInteger, kValue}}}},
      {"NAME", {WordRole::kRoutine, kString, {}}},
      {"OK", {WordRole::kRoutine, kBoolean, {}}},
      {"ADDR", {WordRole::kRoutine, kPointer, {}}},
      {"SHOW", {WordRole::kRoutine, kNone, {Param{kString, kValue}}}},
      {"SWAP", {WordRole::kRoutine, kNone, {Param{kInteger, ArgumentForm::kVariable}}}},
      {"RESET", {WordRole::kRoutine, kByte, {Param{kText, ArgumentForm::kFileVariable}}}},
      {"INC", {WordRole::kRoutine, kNone, {Param{kText, ArgumentForm::kNumberVariable}}}},
      {"ASSIGN", {WordRole::kRoutine, kNone, {Param{kText, ArgumentForm::kFileToName}}}},
      {"ODD", {WordRole::kUnknown, 0, {}}},
  };
  const auto found = kWords.find(word.text);
  return found == kWords.end() ? WordMeaning{WordRole::kNothing, 0, {}} : found->second;
}

struct ReaderCase {
  const char* name;
  ExpressionKind kind;
  std::vector<std::string> lines;
  // tokensRead is checked only when a tree results, so fault and unknown cases carry 0.
  std::string outcome;  // the printed tree, "FAULT L:C message", or "UNKNOWN L:C"
  size_t tokensRead;    // where the cursor stands after a tree
};

// Checks tree, then fault, then unknownWord. "NOTHING" means none of them was set, which no case
// expects.
std::string Outcome(const ExpressionReading& r) {
  if (r.tree) return PrintSyntax(*r.tree);
  if (r.fault) return "FAULT " + std::to_string(r.fault->line) + ":" + std::to_string(r.fault->column) + " " + r.fault->message;
  if (r.unknownWord) return "UNKNOWN " + std::to_string(r.unknownWord->line) + ":" + std::to_string(r.unknownWord->column);
  return "NOTHING";
}

class ExpressionReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ExpressionReaderTest, ReadsAsTheRunReads) {
  const ReaderCase& c = GetParam();
  ScannedCursor cursor(c.lines);
  const ExpressionReading reading = ReadExpression(c.kind, cursor, Classify);
  EXPECT_EQ(Outcome(reading), c.outcome);
  if (reading.tree) {
    EXPECT_EQ(cursor.Read(), c.tokensRead);
  }
}

constexpr ExpressionKind kNum = ExpressionKind::kNumber;
constexpr ExpressionKind kTxt = ExpressionKind::kText;
constexpr ExpressionKind kBool = ExpressionKind::kBoolean;
constexpr ExpressionKind kPtr = ExpressionKind::kPointer;

// Trees print as (operator operands)@line:column, with each operator at its own column. In "1 + 2
// * 3" the product binds tighter, and five tokens are read. "2 POWER 3 POWER 4" allows one POWER
// per level, so reading stops after three tokens. "c[1]" reads only C, and "n + 1 THEN" stops
// before THEN.
const ReaderCase kGood[] = {
    {"products_before_sums", kNum, {"1 + 2 * 3"}, "(+ 1@1:1 (* 2@1:5 3@1:9)@1:7)@1:3", 5},
    {"power_once_per_level", kNum, {"2 POWER 3 POWER 4"}, "(POWER 2@1:1 3@1:9)@1:3", 3},
    {"sign_binds_its_factor_only", kNum, {"-2 POWER 2"}, "(POWER (- 2@1:2)@1:1 2@1:10)@1:4", 4},
    {"remainder_left_to_right", kNum, {"n % 3 - m / 2"}, "(- (% N@1:1 3@1:5)@1:3 (/ M@1:9 2@1:13)@1:11)@1:7", 7},
    {"parentheses_and_a_call", kNum, {"(n + twice(2)) * 3"}, "(* (+ N@1:2 (TWICE 2@1:12)@1:6)@1:4 3@1:18)@1:16", 10},
    {"stops_before_what_is_not_its_own", kNum, {"n + 1 THEN"}, "(+ N@1:1 1@1:5)@1:3", 3},
    {"continued_on_the_next_line", kNum, {"n +", "  1"}, "(+ N@1:1 1@2:3)@1:3", 3},
    {"texts_joined", kTxt, {"'a' + s + c"}, "(+ (+ 'a'@1:1 S@1:7)@1:5 C@1:11)@1:9", 5},
    {"string_indexed", kTxt, {"s[n + 1]"}, "(S@1:1[(+ N@1:3 1@1:7)@1:5])@1:2", 6},
    {"char_not_indexed", kTxt, {"c[1]"}, "C@1:1", 1},
    {"and_before_or", kBool, {"b AND ok OR NOT b"}, "(OR (AND B@1:1 (OK)@1:7)@1:3 (NOT B@1:17)@1:13)@1:10", 6},
    {"xor_between_or_and_and", kBool, {"b OR b XOR b AND b"},
     "(OR B@1:1 (XOR B@1:6 (AND B@1:12 B@1:18)@1:14)@1:8)@1:3", 7},
    {"one_equality_after_the_ors", kBool, {"n = 1 = TRUE"}, "(= (= N@1:1 1@1:5)@1:3 TRUE@1:9)@1:7", 5},
    {"nothing_after_the_equality", kBool, {"b = b OR b = b"}, "(= B@1:1 (OR B@1:5 B@1:10)@1:7)@1:3", 5},
    {"parenthesised_condition", kBool, {"(n > 1) AND b"}, "(AND (> N@1:2 1@1:6)@1:4 B@1:13)@1:9", 7},
    {"comparison_with_parentheses_on_the_right", kBool, {"2 < (n + 1)"}, "(< 2@1:1 (+ N@1:6 1@1:10)@1:8)@1:3", 7},
    {"texts_compared", kBool, {"name <> 'x'"}, "(<> (NAME)@1:1 'x'@1:9)@1:6", 3},
    {"pointers_compared", kBool, {"p = NIL"}, "(= P@1:1 NIL@1:5)@1:3", 3},
    {"pointer_function", kPtr, {"addr"}, "(ADDR)@1:1", 1},
    {"system_procedure_as_a_number", kNum, {"reset(f) + 1"}, "(+ (RESET F@1:7)@1:1 1@1:12)@1:10", 6},
    {"arguments_without_commas", kNum, {"twice(2 ,)"}, "(TWICE 2@1:7)@1:1", 5},
};

// Each fault stands where the run raises it: "n +" followed by a line starting WRITELN reports
// 2:1, the first token of the next line. Messages are compared character for character with the
// run's text.
const ReaderCase kFaults[] = {
    {"operand_missing_at_the_line_end", kNum, {"n +", "WRITELN(n)"},
     "FAULT 2:1 Expression Type Mismatch, Numeric expected.", 0},
    {"operator_where_an_operand_stands", kNum, {"n * / 2"}, "FAULT 1:5 Expression Type Mismatch, Numeric expected.", 0},
    {"two_signs", kNum, {"- - 1"}, "FAULT 1:3 Expression Type Mismatch, Numeric expected.", 0},
    {"parenthesis_not_closed", kNum, {"(n + 1", "ENDIF"}, "FAULT 2:1 Expecting \")\" Character.", 0},
    {"text_given_for_a_number", kNum, {"'four'"}, "FAULT 1:1 Expression Type Mismatch, Numeric expected.", 0},
    {"text_variable_in_a_sum", kNum, {"n + s"}, "FAULT 1:5 Variable Type Mismatch, Numeric expected.", 0},
    {"procedure_as_a_number", kNum, {"show('x')"}, "FAULT 1:1 Function Type Mismatch, Numeric expected.", 0},
    {"word_naming_nothing", kNum, {"q + 1"}, "FAULT 1:1 Expression Type Mismatch, Numeric expected.", 0},
    {"number_given_for_a_text", kTxt, {"5"}, "FAULT 1:1 Expression Type Mismatch, String expected.", 0},
    {"texts_have_no_parentheses", kTxt, {"('a')"}, "FAULT 1:1 Expression Type Mismatch, String expected.", 0},
    {"number_variable_as_text", kTxt, {"'a' + n"}, "FAULT 1:7 Variable Type Mismatch, String expected.", 0},
    {"number_function_as_text", kTxt, {"twice(1)"}, "FAULT 1:1 Function Type Mismatch, String expected.", 0},
    {"index_not_closed", kTxt, {"s[1)"}, "FAULT 1:4 ] Expected.", 0},
    {"assignment_in_a_condition", kBool, {"n := 4"}, "FAULT 1:3 Opeartor Expected.", 0},
    {"condition_beginning_with_a_sum_in_parentheses", kBool, {"(n + 1) > 2"}, "FAULT 1:7 Opeartor Expected.", 0},
    {"boolean_parenthesis_not_closed", kBool, {"(b AND b", "THEN"}, "FAULT 2:1 ) Expected.", 0},
    {"not_not", kBool, {"NOT NOT b"}, "FAULT 1:5 Expression Type Mismatch, Boolean expected.", 0},
    {"number_variable_alone", kBool, {"n", "THEN"}, "FAULT 2:1 Opeartor Expected.", 0},
    {"file_variable_as_condition", kBool, {"f"}, "FAULT 1:1 Var Type Mismatch, Boolean expected.", 0},
    {"text_function_as_condition", kBool, {"name THEN"}, "FAULT 1:6 Opeartor Expected.", 0},
    {"pointer_with_less", kBool, {"p < NIL"}, "FAULT 1:3 Opeartor Expected.", 0},
    {"number_function_as_pointer", kPtr, {"twice(1)"}, "FAULT 1:1 Function Type Mismatch, Pointer expected.", 0},
    {"nothing_as_pointer", kPtr, {"0"}, "FAULT 1:1 Expression Type Mismatch, Pointer expected.", 0},
    {"argument_list_not_opened", kNum, {"twice 2"}, "FAULT 1:7 ( Expected.", 0},
    {"argument_list_not_closed", kNum, {"twice(2 3)"}, "FAULT 1:9 ) Expected.", 0},
    {"argument_of_the_wrong_kind", kNum, {"twice('2')"}, "FAULT 1:7 Expression Type Mismatch, Numeric expected.", 0},
    {"procedure_as_condition", kBool, {"swap(n) = 0"}, "FAULT 1:1 Function Type Mismatch, Boolean expected.", 0},
    {"file_argument_not_a_file", kNum, {"reset(n)"}, "FAULT 1:7 Variable Type Mismatch, File expected.", 0},
    {"unknown_word_stops_without_a_verdict", kNum, {"n + odd(1) +"}, "UNKNOWN 1:5", 0},
    {"unknown_word_decides_a_condition", kBool, {"odd = 1"}, "UNKNOWN 1:1", 0},
};

// The case name becomes the test's name, so names must be distinct valid identifiers within each
// suite.
INSTANTIATE_TEST_SUITE_P(Trees, ExpressionReaderTest, ::testing::ValuesIn(kGood),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Faults, ExpressionReaderTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

// Statement calls: arguments read by form, the system procedures' own forms included.
TEST(CallArguments, ReadByTheirForms) {
  // The name token is made by hand at 1:1 and the argument text is scanned from column 1, so in
  // "(n)" the N stands at 1:2. SWAP's VAR parameter takes N but not the real M, and INC takes one
  // or two arguments.
  const struct {
    const char* name;
    const char* line;
    std::string outcome;
  } cases[] = {
      {"SWAP", "(n)", "(SWAP N@1:2)@1:1"},
      {"SWAP", "(m)", "FAULT 1:2 Variable Expected."},
      {"INC", "(n, 2 * 3)", "(INC N@1:2 (* 2@1:5 3@1:9)@1:7)@1:1"},
      {"INC", "(n)", "(INC N@1:2)@1:1"},
      {"INC", "(s)", "FAULT 1:2 Variable Type Mismatch, Numeric expected."},
      {"INC", "(1)", "FAULT 1:2 Variable Expected."},
      {"ASSIGN", "(f, 'x.txt')", "(ASSIGN F@1:2 'x.txt'@1:5)@1:1"},
      {"ASSIGN", "(s, 'x.txt')", "FAULT 1:2 Variable Type Mismatch, File expected."},
      {"SHOW", "(1)", "FAULT 1:2 Expression Type Mismatch, String expected."},
  };
  // Classify is called once for the routine's own meaning and passed again for the words inside
  // the arguments.
  for (const auto& c : cases) {
    ScannedCursor cursor({c.line});
    const SyntaxToken name{kTokUnknown, c.name, 1, 1};
    EXPECT_EQ(Outcome(ReadCallArguments(name, Classify(name), cursor, Classify)), c.outcome) << c.name << c.line;
  }
}

// The kind is decided from the first token alone and nothing is consumed, so Read stays 0. B, P
// and Q give no kind, and only ODD sets unknown.
TEST(KindAhead, DecidedByTheFirstToken) {
  const struct {
    const char* line;
    std::optional<ExpressionKind> kind;
    bool unknown;
  } cases[] = {
      {"(s)", kNum, false}, {"-1", kNum, false}, {"twice(1)", kNum, false}, {"c + 'x'", kTxt, false},
      {"b", std::nullopt, false}, {"p", std::nullopt, false}, {"q", std::nullopt, false}, {"odd", std::nullopt, true},
  };
  for (const auto& c : cases) {
    ScannedCursor cursor({c.line});
    bool unknown = false;
    EXPECT_EQ(KindAhead(cursor, Classify, unknown), c.kind) << c.line;
    EXPECT_EQ(unknown, c.unknown) << c.line;
    EXPECT_EQ(cursor.Read(), 0u) << c.line;
  }
}

}  // namespace
}  // namespace vortan
