#include "base/diagnostic.h"

#include <cstdio>

namespace vortan {

namespace {

const char* SeverityWord(Severity severity) {
  switch (severity) {
    case Severity::kWarning: return "warning";
    case Severity::kNote: return "note";
    default: return "error";
  }
}

std::string Place(const Diagnostic& d) {
  std::string place = d.file;
  if (d.line > 0) place += ":" + std::to_string(d.line);
  if (d.line > 0 && d.column > 0) place += ":" + std::to_string(d.column);
  return place;
}

// Tabs stay tabs under the caret, so that it stands under the place however wide they show.
std::string CaretLine(const std::string& source, int column) {
  std::string caret;
  for (int i = 1; i < column && static_cast<size_t>(i - 1) < source.size(); ++i)
    caret += source[static_cast<size_t>(i - 1)] == '\t' ? '\t' : ' ';
  while (static_cast<int>(caret.size()) < column - 1) caret += ' ';
  return caret + "^";
}

}  // namespace

std::string FormatDiagnostic(const Diagnostic& d) {
  std::string text = Place(d) + ": " + SeverityWord(d.severity) + ": " + d.message + "\n";
  if (!d.sourceLine.empty()) {
    text += "    " + d.sourceLine + "\n";
    if (d.column > 0) text += "    " + CaretLine(d.sourceLine, d.column) + "\n";
  }
  for (const std::string& note : d.notes) text += "    " + note + "\n";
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
