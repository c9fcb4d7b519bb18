// Folding ranges: every routine, and every block the checker saw closed (IF to ENDIF, WHILE
// to WEND, FOR to ENDFOR, REPEAT to UNTIL, SWITCH to ENDSWITCH, CASE to ENDCASE).
#include "lsp/features.h"

namespace vortan {

namespace {

using nlohmann::json;

void AddFold(int firstLine, int lastLine, json& ranges) {
  if (lastLine > firstLine) ranges.push_back({{"startLine", firstLine - 1}, {"endLine", lastLine - 1}});
}

}  // namespace

json FoldingRanges(const Question& question) {
  const ScriptFacts& facts = question.document.facts;
  json ranges = json::array();
  for (const RoutineInfo& routine : facts.script.routines) AddFold(routine.headerLine, routine.lastLine, ranges);
  for (const BlockSpan& block : facts.blocks) AddFold(block.firstLine, block.lastLine, ranges);
  return ranges;
}

}  // namespace vortan
