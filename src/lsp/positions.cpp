/*
 * Translates between the checker's places (line and column from 1) and the protocol's JSON
 * positions, ranges and locations. It also finds tokens by place. FirstTokenOfLine binary-searches
 * the file-ordered token list to the start of a line, and TokenStartingAt and WordAt then scan
 * only that line's tokens. SourceText and LinesRange index script.lines by the line number from 1.
 */
#include "lsp/positions.h"

#include <algorithm>

#include "interp/tokens.h"

namespace vortan {

using nlohmann::json;

TextPlace PlaceOfPosition(const json& position) {
  return {position.at("line").get<int>() + 1, position.at("character").get<int>() + 1};
}

json LineRange(int line, int column, int endColumn) {
  // Clamping keeps line or column 0 from turning negative. Column 3 to endColumn 7 gives
  // characters 2 to 6, four characters.
  const int protocolLine = std::max(line - 1, 0);
  return {{"start", {{"line", protocolLine}, {"character", std::max(column - 1, 0)}}},
          {"end", {{"line", protocolLine}, {"character", std::max(endColumn - 1, 0)}}}};
}

json RangeOfToken(const CheckToken& token) { return LineRange(token.line, token.column, token.endColumn); }

json LinesRange(const ScriptText& script, int firstLine, int lastLine) {
  const size_t last = static_cast<size_t>(lastLine);
  // A last line past the end of script.lines ends the range at character 0.
  const int lastLength = last < script.lines.size() ? static_cast<int>(script.lines[last].size()) : 0;
  return {{"start", {{"line", firstLine - 1}, {"character", 0}}},
          {"end", {{"line", lastLine - 1}, {"character", lastLength}}}};
}

json LocationOf(const std::string& uri, const CheckToken& token) {
  return {{"uri", uri}, {"range", RangeOfToken(token)}};
}

namespace {

// The first token on the line or after it (tokens are in file order).
std::vector<CheckToken>::const_iterator FirstTokenOfLine(const ScriptText& script, int line) {
  // This needs the tokens sorted by line. It yields the first token whose line is not below the
  // wanted one.
  return std::lower_bound(script.tokens.begin(), script.tokens.end(), line,
                          [](const CheckToken& t, int wanted) { return t.line < wanted; });
}

}  // namespace

std::string SourceText(const ScriptText& script, const CheckToken& token) {
  const size_t line = static_cast<size_t>(token.line);
  // If the line is out of range or the columns are unusable, the token's own text is returned
  // instead.
  if (line >= script.lines.size() || token.column < 1 || token.endColumn < token.column) return std::string(token.text);
  // Column 5 to endColumn 10 takes substr(4, 5), five bytes.
  return script.lines[line].substr(static_cast<size_t>(token.column - 1), static_cast<size_t>(token.endColumn - token.column));
}

const CheckToken* TokenStartingAt(const ScriptText& script, int line, int column) {
  for (auto i = FirstTokenOfLine(script, line); i != script.tokens.end() && i->line == line; ++i) {
    if (i->column == column) return &*i;
  }
  return nullptr;
}

std::optional<size_t> WordAt(const ScriptFacts& facts, TextPlace place) {
  const auto& tokens = facts.script.tokens;
  for (auto i = FirstTokenOfLine(facts.script, place.line); i != tokens.end() && i->line == place.line; ++i) {
    // Only name tokens (kTokUnknown) qualify. endColumn is inclusive, so a word at columns 3 to 7
    // (endColumn 7) is found with the cursor at 7, just after it.
    if (i->code == kTokUnknown && i->column <= place.column && place.column <= i->endColumn)
      return static_cast<size_t>(i - tokens.begin());
  }
  return std::nullopt;
}

int RoutineAtLine(const ScriptText& script, int line) {
  for (size_t r = 0; r < script.routines.size(); ++r) {
    const RoutineInfo& routine = script.routines[r];
    // External routines are skipped. The first routine in order whose line span holds the line
    // wins.
    if (!routine.external && routine.headerLine <= line && line <= routine.lastLine) return static_cast<int>(r);
  }
  return -1;
}

}  // namespace vortan
