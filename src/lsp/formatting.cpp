// Formatting: the script laid out as `--format` lays it out, as one edit over the whole text.
// A script whose blocks cannot be followed is left as it is (its diagnostics say why).
#include <algorithm>

#include "format/formatter.h"
#include "lsp/features.h"

namespace vortan {

namespace {

using nlohmann::json;

// Just past the last character: the line count and the length of the text after the last
// line end (columns are bytes, as everywhere in this server).
json EndOf(const std::string& text) {
  const size_t lastLineEnd = text.rfind('\n');
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  const size_t column = lastLineEnd == std::string::npos ? text.size() : text.size() - lastLineEnd - 1;
  return {{"line", lines}, {"character", column}};
}

}  // namespace

json Formatting(const Question& question) {
  const std::string& text = question.document.text;
  const FormatResult laidOut = FormatScript(text);
  if (!laidOut.Followed() || laidOut.text == text) return json::array();
  const json whole = {{"start", {{"line", 0}, {"character", 0}}}, {"end", EndOf(text)}};
  return json::array({{{"range", whole}, {"newText", laidOut.text}}});
}

}  // namespace vortan
