// The script checker on small scripts that each make one mistake, and on the ways of
// declaring and calling that must not be taken for mistakes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/check.h"
#include "whole_file.h"

namespace vortan {
namespace {

namespace fs = std::filesystem;

// One checker case. name becomes the gtest parameter name, so it must be unique and made of
// identifier characters. findings lists the expected lines, where each '@' stands for the path of
// the written script.
struct CheckCase {
  const char* name;
  const char* script;
  std::vector<std::string> findings;  // "LINE:COLUMN: message", in file order
};

class ScriptCheck : public ::testing::TestWithParam<CheckCase> {
 protected:
  void SetUp() override {
    // The folder is named by process id, so two copies of the binary running at once use different
    // folders.
    folder_ = fs::temp_directory_path() / ("vortan_check_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Writes the text as case.anx and runs CheckScript on it. Each Diagnostic is flattened to
  // line:column: message, followed by ' | note' for each note, in the order CheckScript returns
  // them. Every finding in these cases must be an error.
  std::vector<std::string> Check(const std::string& text) {
    const fs::path script = folder_ / "case.anx";
    WriteWholeFile(script, text);
    std::vector<std::string> found;
    for (const Diagnostic& d : CheckScript(script.string())) {
      EXPECT_EQ(d.severity, Severity::kError);
      std::string line = std::to_string(d.line) + ":" + std::to_string(d.column) + ": " + d.message;
      for (const std::string& note : d.notes) line += " | " + note;
      found.push_back(line);
    }
    return found;
  }

  // Each case in one process reuses this same path, so TearDown removing the folder is what gives
  // the next case an empty one.
  fs::path folder_;
};

TEST_P(ScriptCheck, FindsWhatTheScriptGetsWrong) {
  const CheckCase& c = GetParam();
  std::vector<std::string> expected;
  // Each line is taken by value, so the replacement works on a copy.
  for (std::string line : c.findings) {
    const std::string place = (folder_ / "case.anx").string();
    // Turns '@:3' into the script path followed by ':3', the form notes use to point back at an
    // earlier line of the same file.
    for (size_t at = line.find("@"); at != std::string::npos; at = line.find("@")) line.replace(at, 1, place);
    expected.push_back(line);
  }
  // Compared as whole vectors, so an extra, missing or reordered finding fails the case as surely
  // as a changed message.
  EXPECT_EQ(Check(c.script), expected);
}

// The first case is a script that must raise nothing while using every declaring and calling form
// the checker accepts. Words are compared without letter case and reported in capitals, so show
// and SHOW are one routine. Names matter only to 30 characters, and text outside routines is never
// read. Notes after 'the run stops here:' quote the message a run stops with and must match
// character for character. Where a word's type is uncertain, nothing is reported: a GLOBAL
// declared twice with different types, an untyped parameter, or a chdir before an object file.
const CheckCase kCases[] = {
    {"clean_script_with_every_way_to_declare",
     "VAR g : INTEGER = 1 ENDVAR\n"
     "FUNCTION twice(n : INTEGER, m : REAL) : LONGINT\n"
     "  VAR k : INTEGER ENDVAR\n"
     "  k := n\n"
     "  twice := k * 2 + m\n"
     "ENDFUNC\n"
     "PROCEDURE main\n"
     "  GLOBAL shared : STRING = 'a' ENDVAR\n"
     "  VAR f : TEXT; i : WORD ENDVAR\n"
     "  IF g = 1 THEN WRITELN(twice(2 3)) ELSE WRITELN('no') ENDIF\n"
     "  FOR i := 1 TO 3 inc(g) ENDFOR\n"
     "  WHILE g > 100 dec(g, 2) WEND\n"
     "  REPEAT inc(g) UNTIL g > 5\n"
     "  SWITCH g OF CASE 6: WRITELN('six') ENDCASE ELSE WRITELN(shared) ENDCASE ENDSWITCH\n"
     "  SWITCH i CASE 9: WRITELN('nine') ENDCASE ENDCASE ENDSWITCH\n"
     "  assign(f, 'x.txt') { a remark: IF WHILE\n"
     "   across lines } WRITELN(sqrt(4), copy('abc', 1, 2))\n"
     "ENDPROC\n",
     {}},
    {"if_not_closed",
     "PROCEDURE main\n  IF 1 = 1 THEN\n    WRITELN('x')\nENDPROC\n",
     {"2:3: IF is not closed by ENDIF | the IF opened here: @:2"}},
    {"loops_not_closed_in_one_routine_only",
     "PROCEDURE a\n  WHILE TRUE\nENDPROC\nPROCEDURE main\n  FOR i := 1 TO 2\n  REPEAT\nENDPROC\n",
     {"2:3: WHILE is not closed by WEND or ENDWHILE | the WHILE opened here: @:2",
      "5:3: FOR is not closed by ENDFOR | the FOR opened here: @:5",
      "5:7: 'I' is declared nowhere",
      "6:3: REPEAT is not closed by UNTIL | the REPEAT opened here: @:6"}},
    {"closers_without_openers",
     "PROCEDURE main\n  ENDIF\n  WEND\n  ENDFOR\n  UNTIL TRUE\n  ENDSWITCH\n  ENDCASE\n  ELSE\n  CASE 1:\nENDPROC\n",
     {"2:3: ENDIF without an open IF", "3:3: WEND or ENDWHILE without an open WHILE",
      "4:3: ENDFOR without an open FOR", "5:3: UNTIL without an open REPEAT",
      "6:3: ENDSWITCH without an open SWITCH", "7:3: ENDCASE without an open CASE",
      "8:3: ELSE without an IF or a SWITCH", "9:3: CASE outside a SWITCH"}},
    {"inner_block_left_open_when_outer_closes",
     "PROCEDURE main\n  WHILE TRUE\n    IF FALSE THEN\n  WEND\nENDPROC\n",
     {"3:5: IF is not closed by ENDIF | the IF opened here: @:3"}},
    {"case_branch_not_closed",
     "PROCEDURE main\n  SWITCH 1\n    CASE 1: WRITELN('a')\n  ENDSWITCH\nENDPROC\n",
     {"3:5: CASE is not closed by ENDCASE | the CASE opened here: @:3"}},
    {"lexical_faults",
     "PROCEDURE main\n  WRITELN('open)\n  WRITELN(1.2.3)\n  WRITELN(1E5E2)\nENDPROC\n",
     {"2:11: the text literal is not closed on its line", "3:11: a second '.' in a number",
      "4:11: a second exponent mark 'E' in a number"}},
    {"remark_not_closed",
     "PROCEDURE main\n  WRITELN('a') { no end\nENDPROC\n",
     {"2:16: the remark is not closed before the end of the file"}},
    {"routine_defined_twice_and_no_main",
     "PROCEDURE show\nENDPROC\nprocedure SHOW\nENDPROC\n",
     {"0:0: the script has no routine MAIN, where a run starts",
      "3:1: the routine SHOW is defined twice | the first SHOW is here: @:1 | calls reach only the last one"}},
    {"routine_structure",
     "ENDPROC\nEXTERNAL PASCAL PROCEDURE p MODULE 'm'\nPROCEDURE main\nPROCEDURE other\n",
     {"1:1: ENDPROC without a routine to end", "2:1: EXTERNAL is followed by PROCEDURE or FUNCTION",
      "4:1: a routine begins inside the routine MAIN | the routine MAIN opened here: @:3",
      "4:1: the routine OTHER is not closed | ENDPROC, ENDFUNC or ENDROUTINE ends it"}},
    {"script_routine_arguments",
     "PROCEDURE two(a : INTEGER, b : STRING)\nENDPROC\nPROCEDURE none\nENDPROC\n"
     "PROCEDURE main\n  two(1)\n  two(1, 'b', 3)\n  two\n  none()\n  two(1 'b')\nENDPROC\n",
     {"6:3: TWO takes 2 arguments, this call gives 1 | its header: @:1",
      "7:3: TWO takes 2 arguments, this call gives 3 | its header: @:1",
      "8:3: TWO takes 2 arguments in parentheses | its header: @:1",
      "9:3: NONE takes no arguments; the '(' after it is not read | its header: @:3"}},
    {"builtin_arguments",
     "PROCEDURE main\n  VAR x : REAL ENDVAR\n  x := sqrt(1, 2)\n  x := copy('a', 1)\n  inc(x, 1, 2)\n"
     "  x := sqrt(abs(-1))\nENDPROC\n",
     {"3:8: SQRT takes 1 argument, this call gives 2", "4:8: COPY takes 3 arguments, this call gives 2",
      "5:3: INC takes 2 arguments, this call gives 3"}},
    {"undeclared_words",
     "PROCEDURE helper\n  VAR hidden : INTEGER ENDVAR\nENDPROC\nPROCEDURE main\n  WRITLN('x')\n"
     "  hidden := 1\n  IF hidden=1 THEN ENDIF\nENDPROC\n",
     {"5:3: 'WRITLN' is declared nowhere", "6:3: 'HIDDEN' is declared nowhere",
      "7:6: 'HIDDEN=1' is declared nowhere | a name and an operator written without a blank between them read as one word"}},
    {"names_significant_to_30_characters",
     "PROCEDURE main\n  VAR abcdefghijklmnopqrstuvwxyz1234 : INTEGER ENDVAR\n"
     "  ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567 := 1\nENDPROC\n",
     {}},
    {"lines_outside_routines_never_run",
     "This line is prose: it's not { code\nPROCEDURE main\nENDPROC\nmore prose IF WHILE\n",
     {}},
    {"missing_object_file",
     "PROCEDURE main\n  IF load3dObject('o', 'NOWHERE.M3D', 1) THEN ENDIF\nENDPROC\n",
     {"2:24: the object file 'NOWHERE.M3D' is not there | looked for in the current directory and in the script's folder"}},
    {"keywords_cannot_name_things",
     "PROCEDURE main\n  VAR step : INTEGER ENDVAR\nENDPROC\nPROCEDURE repeat\nENDPROC\n"
     "PROCEDURE p(to : INTEGER)\nENDPROC\nPROCEDURE\n  WRITELN('nameless')\nENDPROC\n",
     {"2:7: 'STEP' is a keyword and cannot name a variable", "4:11: 'REPEAT' is a keyword and cannot name a routine",
      "6:13: 'TO' is a keyword and cannot name a parameter"}},
    {"statements_that_certainly_fail",
     "PROCEDURE main\n  VAR n : INTEGER ENDVAR\n  VAR s : STRING ENDVAR\n  n = 4\n  IF n := 4 THEN ENDIF\n"
     "  n := 'four'\n  s := 5\n  FOR s := 1 TO 2 ENDFOR\nENDPROC\n",
     {"4:5: '=' compares; to give N a value write ':=' | the run stops here: := Expected.",
      "5:8: ':=' assigns; a condition compares with '=' | the run stops here: Opeartor Expected.",
      "6:8: a text cannot be given to the number variable N | the run stops here: Expression Type Mismatch, Numeric expected.",
      "7:8: a number cannot be given to the text variable S | the run stops here: Expression Type Mismatch, String expected.",
      "8:7: a FOR loop counts with a number variable; S holds a text | the run stops here: Variable Type Mismatch, Numeric expected."}},
    {"expressions_read_as_the_run_reads_them",
     "PROCEDURE show\nENDPROC\nFUNCTION half(n : REAL) : REAL\n  half := n / 2\nENDFUNC\n"
     "PROCEDURE main\n  VAR x : REAL; s : STRING; b : BOOLEAN; f : TEXT ENDVAR\n"
     "  x := 1 +\n  WRITELN(x)\n"
     "  x := (1 + 2\n  WRITELN(x)\n"
     "  IF (x + 1) > 2 THEN ENDIF\n"
     "  s := 'n = ' + x\n"
     "  WRITELN(half('4'))\n"
     "  x := 1 + show\n"
     "  WRITELN(b)\n"
     "  f := 'x.txt'\n"
     "  WRITELN 'hi'\n"
     "  x := 2 POWER 3 POWER 2\n"
     "  READLN(b)\n"
     "  x := 1.8E38\n"
     "  IF NOT NOT b THEN ENDIF\n"
     "ENDPROC\n",
     {"9:3: a number is missing after '+' at the end of line 8 | the run stops here: Expression Type Mismatch, Numeric expected.",
      "11:3: ')' is missing at the end of line 10: a '(' there is not closed | the run stops here: Expecting \")\" Character.",
      "12:12: a comparison is expected here, not ')' | a condition that begins with '(' reads what is inside as a condition:"
      " write 2 < (x + 1), not (x + 1) > 2 | the run stops here: Opeartor Expected.",
      "13:17: 'x' holds a REAL; a text is expected here | the run stops here: Variable Type Mismatch, String expected.",
      "14:16: argument 1 of HALF is a text; its parameter N takes a number | its header: @:3",
      "15:12: SHOW gives no value to assign: it is a procedure | the run stops here: Function Type Mismatch, Numeric expected.",
      "16:11: 'b' is neither a number nor a text | the run stops here: String or Numeric Expression expected.",
      "17:3: a TEXT variable takes no value with ':=' | assign(F, name) gives it the name of its file"
      " | the run stops here: Variable Type Mismatch, File expected.",
      "18:11: WRITELN takes what it writes or reads in parentheses: WRITELN(...) | the run stops here: ( Expected.",
      "19:18: 'POWER' cannot begin a statement | the run stops here: Syntax Error or Illegal statement.",
      "20:10: READ and READLN cannot fill 'b', which holds a BOOLEAN | the run stops here: Can Not Read This Variable Type.",
      "21:8: '1.8E38' is beyond the numbers a REAL can hold | the run stops here: Expression Type Mismatch, Numeric expected.",
      "22:10: NOT cannot follow NOT: leave both out | the run stops here: Expression Type Mismatch, Boolean expected."}},
    {"where_the_run_leaves_a_line",
     "FUNCTION sign(n : INTEGER) : INTEGER\n  IF n < 0 THEN RETURN -1 WRITELN('never') ENDIF\n  RETURN\nENDFUNC\n"
     "PROCEDURE main\n  IF sign(1) > 0 THEN RETURN 0 ENDIF\n  again:\n  VAR sin : REAL ENDVAR\nENDPROC\n",
     {"2:27: the rest of the line after RETURN never runs | RETURN leaves this place, and nothing comes back to it",
      "4:1: a number is missing after 'RETURN' at the end of line 3 | the run stops here: Expression Type Mismatch, Numeric expected.",
      "6:30: RETURN in a procedure takes no value; the rest of its line never runs | RETURN leaves this place, and nothing comes back to it",
      "7:3: the label AGAIN stops the run when its line is reached | no statement goes to a label; a label line is read as a statement"
      " | the run stops here: Syntax Error or Illegal statement.",
      "8:7: 'sin' names a routine and cannot name a variable | the run stops here: EndVar Token Expected."}},
    {"words_whose_meaning_is_not_certain_are_not_judged",
     "GLOBAL v : INTEGER ENDVAR\nPROCEDURE a\n  GLOBAL v : STRING ENDVAR\nENDPROC\n"
     "FUNCTION bad(n) : INTEGER\nENDFUNC\n"
     "PROCEDURE main\n  WRITELN(v + 1)\n  v := 'x'\n  WRITELN(bad(1) + 'x')\n  WRITELN(v)\nENDPROC\n",
     {}},
    {"procedures_give_no_value",
     "PROCEDURE show\nENDPROC\nFUNCTION twice(n : INTEGER) : INTEGER\n  twice := n * 2\nENDFUNC\n"
     "PROCEDURE main\n  VAR n : INTEGER ENDVAR\n  n := show\n  n := setColor(1)\n  n := twice(2)\n  show\nENDPROC\n",
     {"8:8: SHOW gives no value to assign: it is a procedure | its header: @:1",
      "9:8: SETCOLOR gives no value to assign: it is a procedure"}},
    {"literal_arguments_of_the_wrong_kind",
     "PROCEDURE area(w : REAL, name : STRING)\nENDPROC\n"
     "PROCEDURE main\n  area('x', 2)\n  area(2, 'x')\n  area(2 + 1, 'x' + 'y')\n  area(2 'x')\nENDPROC\n",
     {"4:8: argument 1 of AREA is a text; its parameter W takes a number | its header: @:1",
      "4:13: argument 2 of AREA is a number; its parameter NAME takes a text | its header: @:1"}},
    {"statements_read_as_meant",
     "PROCEDURE main(s : STRING)\n  VAR n : INTEGER ENDVAR\n  VAR ok : BOOLEAN ENDVAR\n"
     "  ok := n = 1 OR\n    n = 2\n  ok := (n <\n  n + 2)\n  IF ok n := 1 ENDIF\n  s := 'a'\n  n := 5\nENDPROC\n"
     "PROCEDURE other\n  VAR s : INTEGER ENDVAR\n  s := 5\nENDPROC\n",
     {}},
    {"object_file_not_judged_after_chdir",
     "PROCEDURE main\n  chdir('sub')\n  IF load3dObject('o', 'NOWHERE.M3D', 1) THEN ENDIF\nENDPROC\n",
     {}},
};

// The fourth argument names each instance after its case, so a failure reads as .../if_not_closed
// and not as an index.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptCheck, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(ScriptCheckFile, AnUnreadableScriptIsOneFinding) {
  // A path that cannot be opened gives one finding with this message and not an empty list, which
  // would read as a clean script.
  const std::vector<Diagnostic> findings = CheckScript("/nonexistent/script.anx");
  // ASSERT so that findings[0] is never read from an empty vector.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].message, "the script cannot be read");
}

TEST(ScriptCheckFile, AnObjectFileBesideTheScriptIsFound) {
  // This test sets up its own per-process folder because the object file must sit beside the
  // script. With HERE.M3D placed there the load3dObject call raises no finding, while the
  // missing_object_file case reports one.
  const fs::path folder = fs::temp_directory_path() / ("vortan_check_obj_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // An empty file is enough here: the checker only needs the file to be present.
  WriteWholeFile(folder / "HERE.M3D", "");
  WriteWholeFile(folder / "s.anx", "PROCEDURE main\n  IF load3dObject('o', 'HERE.M3D', 1) THEN ENDIF\nENDPROC\n");
  EXPECT_TRUE(CheckScript((folder / "s.anx").string()).empty());
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vortan
