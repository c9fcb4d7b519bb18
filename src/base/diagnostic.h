// Reports for people on standard error, in the form editors and build tools read:
//   FILE:LINE:COLUMN: error: MESSAGE
// followed by the source line with a caret under the place, then notes, one to a line.
// Standard output never carries them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vortan {

enum class Severity { kError, kWarning, kNote };

struct Diagnostic {
  std::string file;        // as the user named it
  int line = 0;            // 1-based; 0 when the report has no place in the file
  int column = 0;          // 1-based; 0 when only the line is known
  Severity severity = Severity::kError;
  std::string message;
  std::string sourceLine;  // the line's text, shown with the caret; empty: not shown
  std::vector<std::string> notes;  // "the word read was 'WRITLN'", "did you mean WRITELN?"
};

// The whole report as text, every line ending in a line feed.
std::string FormatDiagnostic(const Diagnostic& diagnostic);

// Writes it to standard error at once.
void PrintDiagnostic(const Diagnostic& diagnostic);

// Shown each diagnostic printed from now on (--watch puts an error in the window's title);
// an empty function stops it.
void ObserveDiagnostics(std::function<void(const Diagnostic&)> observer);

// The first line of the report: "FILE:LINE:COLUMN: error: MESSAGE".
std::string DiagnosticHeadline(const Diagnostic& diagnostic);

}  // namespace vortan
