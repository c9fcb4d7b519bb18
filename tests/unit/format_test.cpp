// The formatter on small scripts: indentation by blocks, keyword case, line ends, and what it
// must leave alone (literals, remarks, words that only contain keywords, long lines).
#include "format/formatter.h"

#include <gtest/gtest.h>

#include <string>

namespace vortan {
namespace {

struct LayoutCase {
  const char* name;
  std::string script;
  std::string expected;
};

const LayoutCase kLayouts[] = {
    {"blocks_indented_by_two",
     "PROCEDURE main\n"
     "VAR i : INTEGER ENDVAR\n"
     "      FOR i := 1 TO 3\n"
     "IF i = 2 THEN\n"
     "WRITELN('two')\n"
     "   ELSE\n"
     "WHILE i > 5\n"
     "i := i - 1\n"
     "WEND\n"
     "ENDIF\n"
     "REPEAT\n"
     "i := i + 1\n"
     "UNTIL i > 9\n"
     "ENDFOR\n"
     "ENDPROC\n",
     "PROCEDURE main\n"
     "  VAR i : INTEGER ENDVAR\n"
     "  FOR i := 1 TO 3\n"
     "    IF i = 2 THEN\n"
     "      WRITELN('two')\n"
     "    ELSE\n"
     "      WHILE i > 5\n"
     "        i := i - 1\n"
     "      WEND\n"
     "    ENDIF\n"
     "    REPEAT\n"
     "      i := i + 1\n"
     "    UNTIL i > 9\n"
     "  ENDFOR\n"
     "ENDPROC\n"},
    {"switch_branches_and_else",
     "PROCEDURE main\n"
     "SWITCH 2 OF\n"
     "CASE 1:\n"
     "WRITELN('one')\n"
     "ENDCASE\n"
     "CASE 2: WRITELN('two') ENDCASE\n"
     "ELSE\n"
     "IF TRUE THEN WRITELN('x') ELSE WRITELN('y') ENDIF\n"
     "ENDCASE\n"
     "ENDSWITCH\n"
     "ENDPROC\n",
     "PROCEDURE main\n"
     "  SWITCH 2 OF\n"
     "    CASE 1:\n"
     "      WRITELN('one')\n"
     "    ENDCASE\n"
     "    CASE 2: WRITELN('two') ENDCASE\n"
     "    ELSE\n"
     "      IF TRUE THEN WRITELN('x') ELSE WRITELN('y') ENDIF\n"
     "    ENDCASE\n"
     "  ENDSWITCH\n"
     "ENDPROC\n"},
    // A block opened and closed on one line changes no level.
    {"one_line_blocks",
     "PROCEDURE main\n"
     "WHILE i < 3 inc(i) IF i = 2 THEN CONTINUE ENDIF WEND\n"
     "    WRITELN(i)\n"
     "ENDPROC\n",
     "PROCEDURE main\n"
     "  WHILE i < 3 inc(i) IF i = 2 THEN CONTINUE ENDIF WEND\n"
     "  WRITELN(i)\n"
     "ENDPROC\n"},
    {"closers_at_line_start_all_count",
     "PROCEDURE main\n"
     "IF a THEN\n"
     "x := 1\n"
     "ELSE IF b THEN\n"
     "x := 2\n"
     "ENDIF ENDIF\n"
     "ENDPROC\n",
     "PROCEDURE main\n"
     "  IF a THEN\n"
     "    x := 1\n"
     "  ELSE IF b THEN\n"
     "      x := 2\n"
     "  ENDIF ENDIF\n"
     "ENDPROC\n"},
    {"declaration_blocks",
     "GLOBAL\n"
     "a : INTEGER;\n"
     "b : REAL\n"
     "ENDVAR\n"
     "PROCEDURE swap(VAR x : INTEGER, VAR y : INTEGER)\n"
     "LOCAL\n"
     "t : INTEGER\n"
     "ENDVAR\n"
     "ENDPROC\n",
     "GLOBAL\n"
     "  a : INTEGER;\n"
     "  b : REAL\n"
     "ENDVAR\n"
     "PROCEDURE swap(VAR x : INTEGER, VAR y : INTEGER)\n"
     "  LOCAL\n"
     "    t : INTEGER\n"
     "  ENDVAR\n"
     "ENDPROC\n"},
    // Lines that carry on a statement move as far as its first line, keeping their alignment.
    {"continuation_lines_keep_alignment",
     "PROCEDURE main\n"
     "    VAR a : INTEGER;\n"
     "        b : INTEGER ENDVAR\n"
     "    WRITELN('a',\n"
     "            'b')\n"
     "    x := 1 +\n"
     "      2\n"
     "    IF x = 3\n"
     "       AND TRUE THEN\n"
     "    WRITELN\n"
     "    ENDIF\n"
     "ENDPROC\n",
     "PROCEDURE main\n"
     "  VAR a : INTEGER;\n"
     "      b : INTEGER ENDVAR\n"
     "  WRITELN('a',\n"
     "          'b')\n"
     "  x := 1 +\n"
     "    2\n"
     "  IF x = 3\n"
     "     AND TRUE THEN\n"
     "    WRITELN\n"
     "  ENDIF\n"
     "ENDPROC\n"},
    {"keywords_upper_cased_names_kept",
     "procedure Main\n"
     "  If Total > 1 then writeln('big') Else Total := tRUE endif\n"
     "endproc\n",
     "PROCEDURE Main\n"
     "  IF Total > 1 THEN WRITELN('big') ELSE Total := TRUE ENDIF\n"
     "ENDPROC\n"},
    // Literals, remarks, and words that run on through "=" or "." stay as written.
    {"literals_remarks_and_long_words_untouched",
     "PROCEDURE main\n"
     "  writeln('if then endif', \"while 'wend'\") { endif else if }\n"
     "  IF a=endif then x := 1 ENDIF\n"
     "  IF x=1 THEN x := b.end ENDIF\n"
     "ENDPROC\n",
     "PROCEDURE main\n"
     "  WRITELN('if then endif', \"while 'wend'\") { endif else if }\n"
     "  IF a=endif THEN x := 1 ENDIF\n"
     "  IF x=1 THEN x := b.end ENDIF\n"
     "ENDPROC\n"},
    {"tabs_in_indentation_become_spaces",
     "PROCEDURE main\n"
     "\tIF a THEN\n"
     "\t\tWRITELN('a',\tb)\n"
     "\tENDIF\n"
     "ENDPROC\n",
     "PROCEDURE main\n"
     "  IF a THEN\n"
     "    WRITELN('a',\tb)\n"
     "  ENDIF\n"
     "ENDPROC\n"},
    {"blanks_at_line_ends_trimmed",
     "PROCEDURE main  \n"
     "  WRITELN('a  ')\t \n"
     "   \n"
     "ENDPROC\t\n",
     "PROCEDURE main\n"
     "  WRITELN('a  ')\n"
     "\n"
     "ENDPROC\n"},
    // A remark over several lines keeps every byte, blanks at its line ends included; the
    // line it begins on keeps its indentation when the remark comes first.
    {"long_remarks_kept_byte_for_byte",
     "PROCEDURE main\n"
     "      { a remark   \n"
     "   if  over lines }\n"
     "x := 1 { and one  \n"
     "          more }  \n"
     "ENDPROC\n",
     "PROCEDURE main\n"
     "      { a remark   \n"
     "   if  over lines }\n"
     "  x := 1 { and one  \n"
     "          more }\n"
     "ENDPROC\n"},
    {"line_ends_and_last_line_kept",
     "procedure main\r\n  writeln\r\nendproc",
     "PROCEDURE main\r\n  WRITELN\r\nENDPROC"},
    // A literal that does not close stops the program where it is read; its line stays.
    {"unreadable_line_untouched",
     "PROCEDURE main\n"
     "  x := 1 writeln('open  \n"
     "ENDPROC\n",
     "PROCEDURE main\n"
     "  x := 1 writeln('open  \n"
     "ENDPROC\n"},
};

TEST(Format, LaysOutScripts) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    const FormatResult result = FormatScript(c.script);
    ASSERT_TRUE(result.Followed()) << result.problem;
    EXPECT_EQ(result.text, c.expected);
    EXPECT_EQ(FormatScript(result.text).text, result.text) << "formatting twice";
  }
}

// The program reads 255 characters of a line: indentation never pushes text past them, and
// a longer line, whose end is not read, is left entirely as it is.
TEST(Format, KeepsTextWithinWhatTheProgramReads) {
  const std::string fits(251, 'x');         // with two levels of indentation: 255
  const std::string tooLong(252, 'x');      // would become 256
  const std::string unread = "writeln " + std::string(260, 'y');
  const std::string script = "PROCEDURE main\nIF a THEN\n" + fits + "\n" + tooLong + "\n" + unread +
                             "\nENDIF\nENDPROC\n";
  const FormatResult result = FormatScript(script);
  ASSERT_TRUE(result.Followed()) << result.problem;
  EXPECT_EQ(result.text, "PROCEDURE main\n  IF a THEN\n    " + fits + "\n" + tooLong + "\n" + unread +
                             "\n  ENDIF\nENDPROC\n");
}

struct RefusedCase {
  const char* name;
  std::string script;
  int line;
  std::string problem;
};

const RefusedCase kRefused[] = {
    {"closer_without_block", "PROCEDURE main\n  writeln\n  ENDIF\nENDPROC\n", 3,
     "ENDIF does not fit the routine of line 1"},
    {"closer_of_another_block", "PROCEDURE main\nWHILE x\nENDFOR\nENDPROC\n", 3,
     "ENDFOR does not fit the WHILE of line 2"},
    {"block_open_at_routine_end", "PROCEDURE main\nIF x THEN\nENDPROC\n", 3,
     "the routine ends while the IF of line 2 is open"},
    {"routine_inside_routine", "PROCEDURE a\nPROCEDURE b\nENDPROC\n", 2,
     "a routine begins inside the routine of line 1"},
    {"routine_never_ended", "PROCEDURE main\n  x := 1\n", 2,
     "the routine of line 1 is not closed at the end of the file"},
    // Loading sees the first word of every line, remark or not; the scanner would not.
    {"routine_word_inside_remark", "{ note\nENDPROC }\nPROCEDURE main\nENDPROC\n", 2,
     "ENDPROC begins a line inside a remark, where loading still sees it"},
    {"closer_at_top_level", "ENDFOR\nPROCEDURE main\nENDPROC\n", 1, "ENDFOR stands outside any block"},
    {"case_outside_switch", "PROCEDURE main\nCASE 1: ENDCASE\nENDPROC\n", 2,
     "CASE does not fit the routine of line 1"},
};

TEST(Format, LeavesScriptsWhoseBlocksCannotBeFollowed) {
  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.name);
    const FormatResult result = FormatScript(c.script);
    EXPECT_FALSE(result.Followed());
    EXPECT_EQ(result.problemLine, c.line);
    EXPECT_EQ(result.problem, c.problem);
    EXPECT_EQ(result.text, c.script);
  }
}

}  // namespace
}  // namespace vortan
