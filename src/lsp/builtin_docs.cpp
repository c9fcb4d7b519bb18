/*
 * Parses the built-in commands' section of the language document, a markdown text compiled into
 * the program, into a map keyed by the upper-cased command name. ReadBuiltinDocs walks the text
 * line by line and passes each table row to ReadRow. ReadRow splits the row into cells and takes
 * every backquoted call in the first cell. A three-cell index row sets a call's name, parameters
 * and section, and a four-cell row sets its description. The map lookup creates an entry on first
 * use, so one entry gathers both rows, whichever comes first.
 */
#include "lsp/builtin_docs.h"

#include <algorithm>
#include <cctype>

namespace vortan {

namespace {

// Only rows whose first cell opens with a backquote are read; header and separator rows start
// differently and are skipped.
constexpr std::string_view kRowStart = "| `";
// Rows are told apart by their cell count alone; a row of any other count still creates empty
// entries for its calls but fills in nothing.
constexpr size_t kIndexCells = 3;        // command | result | section
constexpr size_t kDescriptionCells = 4;  // command | result | parameters | description
// Matched case-sensitively and with its space, so "var x: REAL" is read as a plain parameter named
// "var x".
constexpr std::string_view kByReference = "VAR ";

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

// The cells of a table row; "\|" stands for "|" inside a cell.
std::vector<std::string> CellsOf(std::string_view row) {
  std::vector<std::string> cells;
  std::string cell;
  // Text after the last "|" is never pushed, so "| `x` | y |" gives the two cells "`x`" and "y".
  for (size_t i = 1; i < row.size(); ++i) {  // past the first "|"
    // "\|" becomes a literal pipe; a lone backslash is kept as it is.
    if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
      cell.push_back('|');
      ++i;
    } else if (row[i] == '|') {
      cells.emplace_back(Trim(cell));
      cell.clear();
    } else {
      cell.push_back(row[i]);
    }
  }
  return cells;
}

// "`SIN(x)`, `cos(x)`": the texts between backquotes.
std::vector<std::string_view> QuotedIn(std::string_view cell) {
  std::vector<std::string_view> quoted;
  // The first backquote opens, the next closes, and the search resumes past the closing one;
  // "`SIN(x)`, `cos(x)`" gives "SIN(x)" and "cos(x)", and an unpaired last backquote is dropped.
  for (size_t open = cell.find('`'); open != std::string_view::npos; open = cell.find('`', open)) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string_view::npos) break;
    quoted.push_back(cell.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return quoted;
}

// With no parenthesis the whole trimmed call is the name.
std::string_view NameIn(std::string_view call) { return Trim(call.substr(0, call.find('('))); }

// "VAR target: STRING, index: INTEGER"
std::vector<DocumentedParam> ParamsIn(std::string_view call) {
  std::vector<DocumentedParam> params;
  const size_t open = call.find('(');
  // The list runs to the last ")"; a missing or misplaced parenthesis gives no parameters.
  const size_t close = call.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return params;
  std::string_view list = call.substr(open + 1, close - open - 1);
  // One comma-separated entry per pass; "VAR target: STRING, index: INTEGER" gives target (by
  // reference, STRING) then index (INTEGER). An entry without ":" keeps an empty type, and an
  // empty entry between two commas is still pushed, with an empty name.
  while (!Trim(list).empty()) {
    const size_t comma = list.find(',');
    std::string_view entry = Trim(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    DocumentedParam param;
    param.byReference = entry.starts_with(kByReference);
    if (param.byReference) entry.remove_prefix(kByReference.size());
    const size_t colon = entry.find(':');
    param.name = Trim(entry.substr(0, colon));
    if (colon != std::string_view::npos) param.type = Trim(entry.substr(colon + 1));
    params.push_back(param);
  }
  return params;
}

void ReadRow(std::string_view row, BuiltinDocs& docs) {
  const std::vector<std::string> cells = CellsOf(row);
  // A row with no cells is guarded before cells[0] is read.
  const std::vector<std::string_view> calls = QuotedIn(cells.empty() ? std::string_view() : cells[0]);
  for (std::string_view call : calls) {
    // The upper-cased key lets the index row and the description row of one command, spelled
    // differently, meet in one entry.
    DocumentedBuiltin& doc = docs[Upper(NameIn(call))];
    if (cells.size() == kIndexCells) {
      // Only the index row sets the spelling; a description row never touches it.
      doc.name = NameIn(call);
      doc.params = ParamsIn(call);
      doc.section = cells[2];
    } else if (cells.size() == kDescriptionCells) {
      doc.description = cells[3];
    }
  }
}

}  // namespace

// A last line without a newline is read too.
BuiltinDocs ReadBuiltinDocs(std::string_view section) {
  BuiltinDocs docs;
  while (!section.empty()) {
    const size_t end = section.find('\n');
    const std::string_view line = section.substr(0, end);
    if (line.starts_with(kRowStart)) ReadRow(line, docs);
    section = end == std::string_view::npos ? std::string_view() : section.substr(end + 1);
  }
  return docs;
}

std::string_view CompiledBuiltinSection() {
  static constexpr const char kSection[] =
#include "lsp/builtin_docs_text.inc"
      ;
  // The view is over a static array, so it stays valid for the whole run.
  return kSection;
}

}  // namespace vortan
