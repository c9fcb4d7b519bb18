/*
 * Splits the script into lines, reads their tokens, works out each line's block level, then
 * rewrites each line and joins them with their original line ends.
 */
#include "format/formatter.h"

#include "format/layout.h"
#include "format/line_text.h"
#include "format/line_tokens.h"
#include "format/script_lines.h"

namespace vortan {

FormatResult FormatScript(std::string_view script) {
  std::vector<ScriptLine> lines = SplitLines(script);
  const std::vector<LineReading> readings = ReadLineTokens(lines);
  const Layout layout = LayOut(lines, readings);
  // When the blocks cannot be followed, the script comes back unchanged with the problem.
  if (!layout.Followed()) return {std::string(script), layout.problemLine, layout.problem};
  IndentShift shift;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i].text = NewLineText(lines[i], readings[i], layout.lines[i], shift);
  }
  return {JoinLines(lines), 0, {}};
}

}  // namespace vortan
