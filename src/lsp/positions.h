// Places in a document as the protocol counts them: lines from 0, characters in UTF-16 code
// units. Scripts are mostly ASCII, so a byte of a line is taken as one character: a
// character's number is its byte's column (from 1) less one. A line with other UTF-8
// characters before the place is off by what they add.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "check/check.h"

namespace vortan {

// A place as the checker counts it: line and column from 1.
struct TextPlace {
  int line = 1;
  int column = 1;
};

// From the protocol's {"line", "character"}.
TextPlace PlaceOfPosition(const nlohmann::json& position);

// {"start", "end"} on one line, from the first column to just before endColumn (from 1).
nlohmann::json LineRange(int line, int column, int endColumn);
nlohmann::json RangeOfToken(const CheckToken& token);
// Whole lines, from the start of the first to the end of the last (line numbers from 1).
nlohmann::json LinesRange(const ScriptText& script, int firstLine, int lastLine);

// {"uri", "range"}.
nlohmann::json LocationOf(const std::string& uri, const CheckToken& token);

// The token as the script writes it ("Total" where the checker reads TOTAL).
std::string SourceText(const ScriptText& script, const CheckToken& token);

// The token that begins at the place; nullptr when none does.
const CheckToken* TokenStartingAt(const ScriptText& script, int line, int column);

// The word (a name, not a keyword or literal) at the place or ending just before it, so that
// a cursor right after a word finds it.
std::optional<size_t> WordAt(const ScriptFacts& facts, TextPlace place);

// The routine whose lines hold the line; -1 outside every routine.
int RoutineAtLine(const ScriptText& script, int line);

}  // namespace vortan
