// Lays a script out in the house style: the statements of every block indented by two
// columns a level, keywords in upper case, no blanks at the ends of lines. Lines are never
// joined or split, and nothing inside a line changes but the letter case of keywords, so
// the script runs as before; a line whose new indentation would take it past the 255
// characters the program reads keeps its old one.
#pragma once

#include <string>
#include <string_view>

namespace vortan {

struct FormatResult {
  std::string text;      // the laid-out script; the original when its blocks cannot be followed
  int problemLine = 0;   // where the blocks could not be followed, and why
  std::string problem;

  bool Followed() const { return problem.empty(); }
};

FormatResult FormatScript(std::string_view script);

}  // namespace vortan
