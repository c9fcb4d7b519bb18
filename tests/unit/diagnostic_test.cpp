#include "base/diagnostic.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(FormatDiagnostic(d), "missing.anx:4: warning: cannot be read\n");
}

}  // namespace
}  // namespace vortan
