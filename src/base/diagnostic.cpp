#include "base/diagnostic.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "base/printable.h"

namespace vortan {

namespace {

const char* SeverityWord(Severity severity) {
  switch (severity) {
    case Severity::kWarning: return "warning";
    case Severity::kNote: return "note";
    default: return "error";
  }
}

// Editors and build tools read FILE:LINE:COLUMN, so a place on a line always has a column:
// the first one where no better is known.
std::string Place(const Diagnostic& d) {
  std::string place = Printable(d.file);
  if (d.line > 0) place += ":" + std::to_string(d.line) + ":" + std::to_string(std::max(d.column, 1));
  return place;
}

// The source line as shown: tabs stay tabs, other control characters are escaped.
std::string ShownLine(std::string_view source) { return Printable(source, Tabs::kKept); }

// The caret stands under the place however the line shows: under a tab there is a tab, under
// an escaped character as many blanks as it takes.
std::string CaretLine(const std::string& source, int column) {
  const size_t before = static_cast<size_t>(column - 1);
  std::string caret = ShownLine(std::string_view(source).substr(0, std::min(before, source.size())));
  for (char& c : caret) {
    if (c != '\t') c = ' ';
  }
  if (before > source.size()) caret.append(before - source.size(), ' ');
  return caret + "^";
}

}  // namespace

std::string FormatDiagnostic(const Diagnostic& d) {
  std::string text =
      Place(d) + ": " + SeverityWord(d.severity) + ": " + Printable(d.message) + "\n";
  if (!d.sourceLine.empty()) {
    text += "    " + ShownLine(d.sourceLine) + "\n";
    if (d.column > 0) text += "    " + CaretLine(d.sourceLine, d.column) + "\n";
  }
  for (const std::string& note : d.notes) text += "    " + Printable(note) + "\n";
  return text;
}

namespace {
std::function<void(const Diagnostic&)>& DiagnosticObserver() {
  static std::function<void(const Diagnostic&)> observer;
  return observer;
}
}  // namespace

void PrintDiagnostic(const Diagnostic& d) {
  const std::string text = FormatDiagnostic(d);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  if (const auto& observer = DiagnosticObserver()) observer(d);
}

void ObserveDiagnostics(std::function<void(const Diagnostic&)> observer) {
  DiagnosticObserver() = std::move(observer);
}

std::string DiagnosticHeadline(const Diagnostic& d) {
  const std::string text = FormatDiagnostic(d);
  return text.substr(0, text.find('\n'));
}

}  // namespace vortan
