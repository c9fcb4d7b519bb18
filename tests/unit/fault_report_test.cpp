// Reports for people on standard error: each script mistake gets its place, its line with a
// caret, and the notes that say what went wrong, while standard output and the exit code stay
// the two report lines and 100 (or the run-time error's line and number).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/near_names.h"
#include "program_run.h"

namespace vortan {
namespace {

using test::RunResult;

// Adds no members, so every test here runs with the setup of test::ProgramRunTest alone.
class FaultReportTest : public test::ProgramRunTest {};

// One script and the three things its run must give: standard output, exit code and standard
// error; what only labels a failing check.
struct MistakeCase {
  const char* what;
  const char* script;  // written as anim.anx; run as "anim"
  // Whatever the script printed before failing, then the two report lines; the offset in them is
  // its own count and differs from the column on standard error, so both are compared as written.
  const char* out;
  int code;
  // First line is file:line:column, then the source line with four more spaces in front, then a
  // caret at four plus column minus one spaces; for column 17 that is twenty spaces. Notes follow,
  // indented by four.
  const char* err;
};

// Faults caught while loading, while parsing, in argument counts and types, inside nested calls,
// and at run time; the run-time case exits 200 with "Runtime error 200" in place of the two lines,
// and the no-MAIN case has no place, so its report is only the file name.
const MistakeCase kMistakes[] = {
    {"misspelt keyword",
     "PROCEDURE main\n"
     "  writeln('start')\n"
     "  writln('hello')\n"
     "ENDPROC\n",
     "start\n\nInterpreter Error on line 3 offset 9\nError recieved : Syntax Error or Illegal statement.\n", 100,
     "anim.anx:3:3: error: Syntax Error or Illegal statement.\n"
     "      writln('hello')\n"
     "      ^\n"
     "    the word read was 'writln'\n"
     "    did you mean WRITELN?\n"},
    {"undeclared variable",
     "PROCEDURE main\n"
     "  count := 5\n"
     "ENDPROC\n",
     "\nInterpreter Error on line 2 offset 8\nError recieved : Syntax Error or Illegal statement.\n", 100,
     "anim.anx:2:3: error: Syntax Error or Illegal statement.\n"
     "      count := 5\n"
     "      ^\n"
     "    the word read was 'count'\n"
     "    no variable, routine or keyword is named 'count' here\n"},
    {"misspelt variable in a condition",
     "PROCEDURE main\n"
     "  VAR total : INTEGER ENDVAR\n"
     "  total := 3\n"
     "  IF totl > 2 THEN\n"
     "    writeln('big')\n"
     "  ENDIF\n"
     "ENDPROC\n",
     "Interpreter Error on line 4 offset 10\nError recieved : Expression Type Mismatch, Boolean expected.\n", 100,
     "anim.anx:4:6: error: Expression Type Mismatch, Boolean expected.\n"
     "      IF totl > 2 THEN\n"
     "         ^\n"
     "    the word read was 'totl'\n"
     "    did you mean TOTAL?\n"},
    {"argument missing",
     "FUNCTION area(w : REAL, h : REAL) : REAL\n"
     "  area := w * h\n"
     "ENDFUNC\n"
     "PROCEDURE main\n"
     "  writeln(area(3))\n"
     "ENDPROC\n",
     "Interpreter Error on line 5 offset 18\nError recieved : Expression Type Mismatch, Numeric expected.\n", 100,
     "anim.anx:5:17: error: Expression Type Mismatch, Numeric expected.\n"
     "      writeln(area(3))\n"
     "                    ^\n"
     "    AREA takes 2 arguments, 1 given\n"},
    {"argument missing from a built-in command",
     "PROCEDURE main\n"
     "  writeln(copy('abc', 1))\n"
     "ENDPROC\n",
     "Interpreter Error on line 2 offset 25\nError recieved : Expression Type Mismatch, Numeric expected.\n", 100,
     "anim.anx:2:24: error: Expression Type Mismatch, Numeric expected.\n"
     "      writeln(copy('abc', 1))\n"
     "                           ^\n"
     "    COPY takes 3 arguments, 2 given\n"},
    {"one argument too many",
     "PROCEDURE two(a : INTEGER, b : INTEGER)\n"
     "ENDPROC\n"
     "PROCEDURE main\n"
     "  two(1, 2, 3)\n"
     "ENDPROC\n",
     "Interpreter Error on line 4 offset 14\nError recieved : ) Expected.\n", 100,
     "anim.anx:4:13: error: ) Expected.\n"
     "      two(1, 2, 3)\n"
     "                ^\n"
     "    TWO takes 2 arguments, more given\n"},
    {"fault in the body of a routine called inside an argument",
     "FUNCTION half(x : REAL) : REAL\n"
     "  half := x / twoo\n"
     "ENDFUNC\n"
     "PROCEDURE pair(a : REAL, b : REAL)\n"
     "ENDPROC\n"
     "PROCEDURE main\n"
     "  pair(half(3), 2)\n"
     "ENDPROC\n",
     "Interpreter Error on line 2 offset 19\nError recieved : Expression Type Mismatch, Numeric expected.\n", 100,
     "anim.anx:2:15: error: Expression Type Mismatch, Numeric expected.\n"
     "      half := x / twoo\n"
     "                  ^\n"
     "    the word read was 'twoo'\n"
     "    no variable, routine or keyword is named 'twoo' here\n"
     "    in FUNCTION HALF, called from MAIN at anim.anx:7\n"},
    {"a command that fails after its arguments were read",
     "PROCEDURE main\n"
     "  paint3dObject('x')\n"
     "ENDPROC\n",
     "Interpreter Error on line 2 offset 20\nError recieved : Object x not defined\n", 100,
     "anim.anx:2:17: error: Object x not defined\n"
     "      paint3dObject('x')\n"
     "                    ^\n"},
    {"wrong type to a parameter",
     "PROCEDURE greet(name : STRING)\n"
     "  writeln('hi ', name)\n"
     "ENDPROC\n"
     "PROCEDURE main\n"
     "  greet(42)\n"
     "ENDPROC\n",
     "Interpreter Error on line 5 offset 11\nError recieved : Expression Type Mismatch, String expected.\n", 100,
     "anim.anx:5:9: error: Expression Type Mismatch, String expected.\n"
     "      greet(42)\n"
     "            ^\n"
     "    in argument 1 of GREET, the parameter NAME\n"},
    {"division by zero two calls deep",
     "FUNCTION ratio(a : INTEGER, b : INTEGER) : REAL\n"
     "  ratio := a / b\n"
     "ENDFUNC\n"
     "PROCEDURE scale(x : INTEGER)\n"
     "  writeln(ratio(x, 0))\n"
     "ENDPROC\n"
     "PROCEDURE main\n"
     "  writeln('before')\n"
     "  scale(4)\n"
     "ENDPROC\n",
     "before\nRuntime error 200\n", 200,
     "anim.anx:2:3: error: run-time error 200: division by zero\n"
     "      ratio := a / b\n"
     "      ^\n"
     "    in FUNCTION RATIO, called from SCALE at anim.anx:5\n"
     "    in PROCEDURE SCALE, called from MAIN at anim.anx:9\n"},
    {"unclosed string",
     "PROCEDURE main\n"
     "  writeln('never closed)\n"
     "ENDPROC\n",
     "Interpreter Error on line 2 offset 25\nError recieved : String is not terminated on this line.\n", 100,
     "anim.anx:2:11: error: String is not terminated on this line.\n"
     "      writeln('never closed)\n"
     "              ^\n"},
    {"routine end outside a routine, found while loading",
     "PROCEDURE main\n"
     "ENDPROC\n"
     "   ENDPROC\n",
     "Interpreter Error on line 3 offset 0\nError recieved : Routine End, with no routine defined !\n", 100,
     "anim.anx:3:4: error: Routine End, with no routine defined !\n"
     "       ENDPROC\n"
     "       ^\n"},
    {"no MAIN",
     "PROCEDURE start\n"
     "ENDPROC\n",
     "Interpreter Error on line 2 offset 0\nError recieved : Procedure MAIN not defined.\n", 100,
     "anim.anx: error: Procedure MAIN not defined.\n"},
};

// Without the warnings the check gives before a run, so that only the report is compared.
TEST_F(FaultReportTest, EachMistakeIsShownWhereItIs) {
  // Every case rewrites the same anim.anx before its run, and EXPECT keeps going after a mismatch,
  // so one run reports every failing case.
  for (const MistakeCase& c : kMistakes) {
    Write("anim.anx", c.script);
    // The script is named without its extension; the reports name anim.anx, so .anx is added to
    // the name.
    const RunResult result = Run({"--headless", "--no-wait", "--no-warnings", "anim"});
    EXPECT_EQ(result.code, c.code) << c.what;
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(result.err, c.err) << c.what;
  }
}

TEST_F(FaultReportTest, MissingScriptHasNoPlaceInIt) {
  const RunResult result = Run({"--headless", "--no-wait", "absent"});
  EXPECT_EQ(result.code, 100);
  EXPECT_EQ(result.out, "Interpreter Error on line 0 offset 0\nError recieved : Error Reading File : absent.anx\n");
  EXPECT_EQ(result.err, "absent.anx: error: Error Reading File : absent.anx\n");
}

// down(20) to down(0) makes 21 frames of DOWN: one is called from MAIN and 20 from DOWN. The 20
// alike show as one line plus "19 more times", and the caret sits at column 17, where the failing
// assignment begins.
TEST_F(FaultReportTest, RecursionIsShownOnceWithItsCount) {
  Write("deep.anx",
        "FUNCTION down(n : INTEGER) : INTEGER\n"
        "  IF n = 0 THEN down := 1 / 0 ELSE down := down(n - 1) ENDIF\n"
        "ENDFUNC\n"
        "PROCEDURE main\n"
        "  writeln(down(20))\n"
        "ENDPROC\n");
  // Given here with its extension, the name is used as it stands.
  const RunResult result = Run({"--headless", "--no-wait", "deep.anx"});
  EXPECT_EQ(result.code, 200);
  EXPECT_EQ(result.err,
            "deep.anx:2:17: error: run-time error 200: division by zero\n"
            "      IF n = 0 THEN down := 1 / 0 ELSE down := down(n - 1) ENDIF\n"
            "                    ^\n"
            "    in FUNCTION DOWN, called from DOWN at deep.anx:2\n"
            "    (the same call 19 more times)\n"
            "    in FUNCTION DOWN, called from MAIN at deep.anx:5\n");
}

// ping(10) alternates with pong down to ping(0): 11 PING frames and 10 PONG frames, 21 in all.
// Neighbouring frames differ, so nothing is folded; the 8 innermost are listed and the other 13
// are counted.
TEST_F(FaultReportTest, LongCallChainShowsItsInnermostCalls) {
  Write("pingpong.anx",
        "PROCEDURE ping(n : INTEGER)\n"
        "  IF n = 0 THEN writeln(1 / n) ELSE pong(n - 1) ENDIF\n"
        "ENDPROC\n"
        "PROCEDURE pong(n : INTEGER)\n"
        "  ping(n)\n"
        "ENDPROC\n"
        "PROCEDURE main\n"
        "  ping(10)\n"
        "ENDPROC\n");
  const RunResult result = Run({"--headless", "--no-wait", "pingpong.anx"});
  EXPECT_EQ(result.code, 200);
  std::string calls;
  for (int i = 0; i < 4; ++i) {
    calls += "    in PROCEDURE PING, called from PONG at pingpong.anx:5\n";
    calls += "    in PROCEDURE PONG, called from PING at pingpong.anx:2\n";
  }
  EXPECT_EQ(result.err,
            "pingpong.anx:2:17: error: run-time error 200: division by zero\n"
            "      IF n = 0 THEN writeln(1 / n) ELSE pong(n - 1) ENDIF\n"
            "                    ^\n" +
                calls + "    ... 13 more calls\n");
}

// Each statement is traced to standard error just before it runs, as file:line:, a space, and the
// line as written. FOR is traced once, ENDFOR on each pass, and routine headers never.
TEST_F(FaultReportTest, TraceShowsEachStatementRun) {
  Write("t.anx",
        "PROCEDURE twice(n : INTEGER)\n"
        "  writeln(n * 2)\n"
        "ENDPROC\n"
        "PROCEDURE main\n"
        "  VAR i : INTEGER ENDVAR\n"
        "  FOR i := 1 TO 2\n"
        "    twice(i)\n"
        "  ENDFOR\n"
        "ENDPROC\n");
  const RunResult traced = Run({"--headless", "--no-wait", "--trace", "t"});
  EXPECT_EQ(traced.code, 0);
  // n * 2 is printed in the same scientific form that FormatScientific gives.
  EXPECT_EQ(traced.out, " 2.0000000000E+00\n 4.0000000000E+00\n");
  EXPECT_EQ(traced.err,
            "t.anx:5:   VAR i : INTEGER ENDVAR\n"
            "t.anx:6:   FOR i := 1 TO 2\n"
            "t.anx:7:     twice(i)\n"
            "t.anx:2:   writeln(n * 2)\n"
            "t.anx:3: ENDPROC\n"
            "t.anx:8:   ENDFOR\n"
            "t.anx:7:     twice(i)\n"
            "t.anx:2:   writeln(n * 2)\n"
            "t.anx:3: ENDPROC\n"
            "t.anx:8:   ENDFOR\n"
            "t.anx:9: ENDPROC\n");
  // Without --trace, standard output is the same and standard error is empty, so tracing touches
  // only standard error.
  const RunResult quiet = Run({"--headless", "--no-wait", "t"});
  EXPECT_EQ(quiet.out, traced.out);
  EXPECT_EQ(quiet.err, "");
}

// A script someone sent may hide terminal escape sequences in its lines: every report on
// standard error shows them escaped, while standard output keeps its two report lines.
TEST_F(FaultReportTest, ControlCharactersOfTheScriptReachStandardErrorEscaped) {
  // Control bytes sit both inside a string literal and inside a remark on the line that fails.
  Write("esc.anx",
        "PROCEDURE main\n"
        "  WRITELN('\x1b]0;owned\a\x1b[2J')\n"
        "  WRTELN('x') { \x1b[8m }\n"
        "ENDPROC\n");
  // --no-warnings is left out, so the check before the run adds its warning first.
  const RunResult result = Run({"--headless", "--no-wait", "--trace", "esc"});
  EXPECT_EQ(result.code, 100);
  // WRITELN writes the script's bytes to standard output unchanged; escaping applies only to
  // standard error.
  EXPECT_EQ(result.out,
            "\x1b]0;owned\a\x1b[2J\n"
            "\nInterpreter Error on line 3 offset 9\nError recieved : Syntax Error or Illegal statement.\n");
  // Each control byte is shown as \x and two hex digits, so no raw control byte reaches standard
  // error from the source line.
  const std::string line3 = "      WRTELN('x') { \\x1b[8m }\n";
  EXPECT_EQ(result.err,
            "esc.anx:3:3: warning: 'WRTELN' is declared nowhere\n" + line3 + "      ^\n"
            "esc.anx:2:   WRITELN('\\x1b]0;owned\\x07\\x1b[2J')\n"
            "esc.anx:3:   WRTELN('x') { \\x1b[8m }\n"
            "esc.anx:3:3: error: Syntax Error or Illegal statement.\n" + line3 + "      ^\n"
            "    the word read was 'WRTELN'\n"
            "    did you mean WRITELN?\n");
}

// AlternativesText joins two names with " or " and three as "A, B or C", and gives an empty string
// for none. In these cases the names come in the order and spelling of the known list.
TEST(NearNamesTest, SuggestsTheNearestCloseNames) {
  const std::vector<std::string> known = {"WRITELN", "WRITE",  "TOTAL", "ROUND", "load3dObject",
                                          "ABC",     "ABD",    "SQR",   "SQRT",  "rotate3dObject",
                                          "RANDOM",  "abd",    "ABE",   "N",    "TO",
                                          "IF",      "COUNT"};
  struct Case {
    const char* word;
    const char* suggestions;  // as listed after "did you mean"; empty: none
  } cases[] = {
      {"WRITLN", "WRITELN"},             // a letter left out
      {"WRTIELN", "WRITELN"},            // two neighbours swapped
      {"wrtln", "WRITELN"},              // two letters left out of a short word
      {"totl", "TOTAL"},                 // letter case does not count
      {"LOAD3DOBJCT", "load3dObject"},   // long names allow more edits
      {"rotat", "rotate3dObject"},       // the beginning of a name
      {"WRIT", "WRITE"},                 // the nearest wins over a name it begins
      {"sqt", "SQR or SQRT"},            // ties are all listed
      {"ABX", "ABC, ABD or ABE"},        // a tie is listed once whatever the case
      {"CUONT", "COUNT"},                // two neighbours swapped
      {"CONTS", ""},                     // two edits are too many for five letters
      {"rnd", "ROUND or RANDOM"},        // vowels left out; every shortening is listed
      {"cnt", "COUNT"},
      {"rdm", ""},                       // not the beginning of the letters kept
      {"DO", ""},                        // one letter changed leaves too little of two
      {"FI", "IF"},                      // but two letters swapped are a slip
      {"RAN", ""},                       // too short to be taken for a beginning
      {"WRITELN", ""},                   // known after all
      {"x", ""},                         // every one-letter name is one edit away
      {"XYZZY", ""},
  };
  // NearestNames gives the names themselves, so the expected text also checks their order and
  // letter case.
  for (const Case& c : cases) {
    const std::vector<std::string> suggestions = NearestNames(c.word, known);
    EXPECT_EQ(AlternativesText(suggestions), c.suggestions) << c.word;
  }
}

}  // namespace
}  // namespace vortan
