// The script as the checker sees it: its lines as the loader keeps them, its routines as the
// loader finds them, and the tokens of every part that can run, read as the interpreter reads
// them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/diagnostic.h"

namespace vortan {

// A script may hold millions of tokens, so each is kept small: its text is one of the
// script's spellings, each kept once.
struct CheckToken {
  int16_t code = 0;  // the keyword's code for keywords, kTokUnknown for other words
  int16_t column = 0;
  int16_t endColumn = 0;  // just past it on its line (a token never goes on to the next line)
  int line = 0;
  int routine = -1;  // the routine whose body holds it; -1 in a top-level declaration
  std::string_view text;  // words upper-cased, literals without their delimiters
};

// Every text a token of the script is spelt with, once. Shared, so that copies of a script's
// tokens keep pointing at texts that are there.
class Spellings {
 public:
  std::string_view Keep(std::string_view text) {
    return *store_->emplace(text).first;
  }

 private:
  std::shared_ptr<std::unordered_set<std::string>> store_ = std::make_shared<std::unordered_set<std::string>>();
};

struct RoutineInfo {
  std::string name;  // upper-cased, cut to 30 characters, as calls find it
  int headerLine = 0;
  int lastLine = 0;  // its end line, or the line before the next routine, or the last line
  bool external = false;
  bool nested = false;  // declared inside another routine's body, which loading rejects
};

struct ScriptText {
  std::string file;                // as the user named it
  std::vector<std::string> lines;  // lines[n] is line n; lines[0] is not used
  std::vector<RoutineInfo> routines;
  std::vector<CheckToken> tokens;  // in file order
  Spellings spellings;             // the texts of the tokens
  std::vector<Diagnostic> findings;
};

enum class ScriptReading { kRead, kUnreadable, kTooLong };

// Reads the file, finds its routines and reads its tokens; faults in the routine structure
// and in the text are already among the findings. A file that cannot be read, or has more
// lines than a script may hold, is read no further.
ScriptReading ReadScript(const std::string& path, ScriptText& script);

// The same for a text in memory (a script being edited), named file; it reads as the file
// with that text would read.
ScriptReading ReadScriptText(const std::string& file, std::string_view text, ScriptText& script);

// An error at a place of the script, with its source line.
Diagnostic Finding(const ScriptText& script, int line, int column, std::string message,
                   std::vector<std::string> notes = {});

// "FILE:LINE", for notes that point at another place.
std::string PlaceOf(const ScriptText& script, int line);

// Names are significant to their first 30 characters.
std::string SignificantName(std::string_view upperName);

}  // namespace vortan
