#include "base/diagnostic.h"

#include <gtest/gtest.h>

#include <string>

namespace vortan {
namespace {

TEST(Diagnostic, PlaceSourceLineCaretAndNotes) {
  Diagnostic d;
  d.file = "anim.anx";
  d.line = 12;
  d.column = 3;
  d.message = "Syntax Error or Illegal statement.";
  d.sourceLine = "\tWRITLN('x')";
  d.notes = {"the word read was WRITLN", "did you mean WRITELN?"};
  EXPECT_EQ(FormatDiagnostic(d),
            "anim.anx:12:3: error: Syntax Error or Illegal statement.\n"
            "    \tWRITLN('x')\n"
            "    \t ^\n"
            "    the word read was WRITLN\n"
            "    did you mean WRITELN?\n");
}

TEST(Diagnostic, WithoutAPlaceInTheFile) {
  Diagnostic d;
  d.file = "missing.anx";
  d.severity = Severity::kWarning;
  d.message = "cannot be read";
  EXPECT_EQ(FormatDiagnostic(d), "missing.anx: warning: cannot be read\n");
  d.line = 4;
  EXPECT_EQ(FormatDiagnostic(d), "missing.anx:4:1: warning: cannot be read\n");
}

// A script's text reaches the terminal of whoever checks or runs it: its control characters
// are shown, never sent, and the caret still stands under the place.
TEST(Diagnostic, ControlCharactersAreShownEscaped) {
  Diagnostic d;
  d.file = "a\x1b[2J.anx";
  d.line = 2;
  d.message = "'\x1b]0;t\a' is declared nowhere";
  d.notes = {"the word read was '\r'"};
  struct Case {
    const char* line;
    int column;
    const char* shown;  // the quoted line and its caret
  } cases[] = {
      {"\tx := '\x1b[31m'; WRTELN", 16, "    \tx := '\\x1b[31m'; WRTELN\n    \t                 ^\n"},
      {"a\x7f\x01" "b", 4, "    a\\x7f\\x01b\n             ^\n"},
      {"\xc2\x9b" "2J x", 3, "    \\xc2\\x9b2J x\n            ^\n"},  // CSI as UTF-8 encodes it
      {"\xc3\xa9t\xc3\xa9", 3, "    \xc3\xa9t\xc3\xa9\n      ^\n"},  // other UTF-8 stays
      {"\x1b", 3, "    \\x1b\n         ^\n"},                              // past the line's end
  };
  for (const Case& c : cases) {
    d.sourceLine = c.line;
    d.column = c.column;
    EXPECT_EQ(FormatDiagnostic(d), std::string("a\\x1b[2J.anx:2:") + std::to_string(c.column) +
                                       ": error: '\\x1b]0;t\\x07' is declared nowhere\n" +
                                       c.shown + "    the word read was '\\x0d'\n")
        << c.line;
  }
}

}  // namespace
}  // namespace vortan
