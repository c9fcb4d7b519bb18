// Where each line of a script belongs in its blocks: the level it is indented to, whether
// it carries on a statement begun on an earlier line, and whether its indentation must stay.
#pragma once

#include <string>
#include <vector>

#include "format/line_tokens.h"
#include "format/script_lines.h"

namespace vortan {

struct LineLayout {
  int level = 0;              // open blocks around the line's first token
  bool continuation = false;  // carries on the statement of an earlier line
  bool keepIndent = false;    // its leading blanks are not ours to change
};

struct Layout {
  std::vector<LineLayout> lines;  // one a line, when the blocks could be followed
  int problemLine = 0;            // otherwise: where they could not be, and why
  std::string problem;

  bool Followed() const { return problem.empty(); }
};

Layout LayOut(const std::vector<ScriptLine>& lines, const std::vector<LineReading>& readings);

}  // namespace vortan
