#include "check/script_text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "base/waits.h"
#include "interp/keywords.h"
#include "interp/read_word.h"
#include "interp/scanner.h"
#include "interp/tokens.h"
#include "tables/keyed_table.h"

namespace vortan {

namespace {

constexpr size_t kMaxLineLength = 255;  // the loader keeps no more of a line
constexpr size_t kMaxNameLength = 30;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Lines as the loader keeps them: cut to 255 characters, a carriage return before the line
// feed dropped. Stops one line past what a script may hold, so that an endless file ends.
// next() gives the text's bytes one by one, then EOF.
template <typename NextByte>
ScriptReading SplitLines(NextByte next, std::vector<std::string>& lines) {
  lines.assign(1, std::string());
  std::string line;
  int c = next();
  while (c != EOF) {
    line.clear();
    bool cut = false;
    for (; c != EOF && c != '\n'; c = next()) {
      if (line.size() <= kMaxLineLength) line.push_back(static_cast<char>(c)); else cut = true;
    }
    if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
    lines.push_back(line);
    if (lines.size() > static_cast<size_t>(kTableCapacityLimit) + 1) return ScriptReading::kTooLong;
    if (c == '\n') c = next();
  }
  return ScriptReading::kRead;
}

ScriptReading ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return ScriptReading::kUnreadable;
  const std::unique_ptr<std::FILE, FileCloser> in(OpenForReading(path.c_str()));
  if (!in) return ScriptReading::kUnreadable;
  return SplitLines([&in] { return ReadByte(in.get()); }, lines);
}

bool IsRoutineEnd(std::string_view w) { return w == "ENDPROC" || w == "ENDFUNC" || w == "ENDROUTINE"; }
bool IsRoutineStart(std::string_view w) { return w == "PROCEDURE" || w == "FUNCTION" || w == "ROUTINE"; }

std::string FirstWord(const std::string& line, int& pos) {
  pos = 1;
  return ReadWord(line, pos, true, kBlanks);
}

// Finds the routines line by line, by the first word of each line, as loading does.
class StructureReader {
 public:
  explicit StructureReader(ScriptText& script) : script_(script) {}

  void Read() {
    const int lineCount = static_cast<int>(script_.lines.size()) - 1;
    for (int n = 1; n <= lineCount; ++n) ReadLine(n);
    if (open_ >= 0) {
      const RoutineInfo& r = script_.routines[static_cast<size_t>(open_)];
      script_.findings.push_back(Finding(script_, r.headerLine, 1, "the routine " + r.name + " is not closed",
                                         {"ENDPROC, ENDFUNC or ENDROUTINE ends it"}));
      Close(lineCount);
    }
  }

 private:
  void ReadLine(int n) {
    const std::string& text = script_.lines[static_cast<size_t>(n)];
    int pos = 1;
    const std::string word = FirstWord(text, pos);
    if (IsRoutineEnd(word)) {
      if (open_ < 0) {
        script_.findings.push_back(Finding(script_, n, 1, word + " without a routine to end"));
      } else {
        Close(n);
      }
    } else if (IsRoutineStart(word)) {
      Open(n, pos, false);
    } else if (word == "EXTERNAL") {
      const std::string kind = ReadWord(text, pos, true, kNameStops);
      if (!IsRoutineStart(kind) || kind == "ROUTINE") {
        script_.findings.push_back(Finding(script_, n, 1, "EXTERNAL is followed by PROCEDURE or FUNCTION"));
        return;
      }
      Open(n, pos, true);
    }
  }

  // A routine inside another ends the outer one here; an external declaration, which has no
  // body, leaves it open, and its line stays the outer routine's.
  void Open(int n, int pos, bool external) {
    if (open_ >= 0) {
      const RoutineInfo& outer = script_.routines[static_cast<size_t>(open_)];
      script_.findings.push_back(Finding(script_, n, 1, "a routine begins inside the routine " + outer.name,
                                         {"the routine " + outer.name + " opened here: " + PlaceOf(script_, outer.headerLine)}));
      if (!external) Close(n - 1);
    }
    RoutineInfo routine;
    routine.nested = open_ >= 0;
    routine.name = SignificantName(ReadWord(script_.lines[static_cast<size_t>(n)], pos, true, kNameStops));
    routine.headerLine = n;
    routine.lastLine = n;
    routine.external = external;
    script_.routines.push_back(routine);
    if (!external) open_ = static_cast<int>(script_.routines.size()) - 1;
  }

  void Close(int lastLine) {
    script_.routines[static_cast<size_t>(open_)].lastLine = lastLine;
    open_ = -1;
  }

  ScriptText& script_;
  int open_ = -1;
};

// Where an unclosed remark begins: the first "{" at a token's start from the given place on
// whose "}" never comes.
std::pair<int, int> OpenRemarkStart(const Scanner& scanner, int line, int pos) {
  bool inRemark = false;
  std::pair<int, int> start{line, pos};
  for (; line <= scanner.LineCount(); ++line, pos = 1) {
    const std::string_view text = scanner.LineText(line);
    for (size_t i = static_cast<size_t>(pos - 1); i < text.size(); ++i) {
      if (!inRemark && text[i] == '{') {
        inRemark = true;
        start = {line, static_cast<int>(i) + 1};
      } else if (inRemark && text[i] == '}') {
        inRemark = false;
      }
    }
  }
  return start;
}

std::string FaultMessage(Error error) {
  switch (error) {
    case Error::kStringNotTerminated: return "the text literal is not closed on its line";
    case Error::kImproperPoint: return "a second '.' in a number";
    case Error::kMultipleExponents: return "a second exponent mark 'E' in a number";
    case Error::kRemarkNotClosed: return "the remark is not closed before the end of the file";
    default: return "a fault in the text";
  }
}

// Reads the tokens of one part that can run: a routine from its header to its last line, or
// a top-level declaration block to its ENDVAR. A fault in a line ends the reading of that line.
class PartReader {
 public:
  PartReader(ScriptText& script, const Scanner& scanner) : script_(script), scanner_(scanner) {}

  void Read(int firstLine, int lastLine, int routine) {
    int line = firstLine, pos = 1;
    for (;;) {
      const ScannedToken t = scanner_.Scan(line, pos);
      if (t.fault) {
        if (!ReportFault(t, line, pos, lastLine)) return;
        line = t.fault->line + 1;
        pos = 1;
        continue;
      }
      if (t.code == kTokEnd || t.startLine > lastLine) return;
      CheckToken token{t.code, static_cast<int16_t>(t.startPos), static_cast<int16_t>(t.endPos), t.startLine, routine,
                       script_.spellings.Keep(t.text)};
      if (token.code == kTokUnknown) token.code = KeywordCode(token.text);
      script_.tokens.push_back(token);
      if (routine < 0 && token.code == kTokEndvar) return;
      line = t.endLine;
      pos = t.endPos;
    }
  }

 private:
  // Reported where the literal begins; false when reading cannot go on.
  bool ReportFault(const ScannedToken& t, int line, int pos, int lastLine) {
    const ScanFault& fault = *t.fault;
    if (fault.error == Error::kRemarkNotClosed) {
      const auto [startLine, startPos] = OpenRemarkStart(scanner_, line, pos);
      if (startLine <= lastLine)
        script_.findings.push_back(Finding(script_, startLine, startPos, FaultMessage(fault.error)));
      return false;
    }
    if (t.startLine > lastLine) return false;
    script_.findings.push_back(Finding(script_, t.startLine, t.startPos, FaultMessage(fault.error)));
    return true;
  }

  ScriptText& script_;
  const Scanner& scanner_;
};

// Every token holds a character that is not blank, so this is room enough: the tokens are
// never moved while they are read, and the room they do not use is never touched.
size_t MostTokens(const std::vector<std::string>& lines) {
  size_t characters = 0;
  for (const std::string& line : lines)
    characters += static_cast<size_t>(std::count_if(line.begin(), line.end(), [](char c) { return !kBlanks.Has(c); }));
  return characters;
}

void ReadTokens(ScriptText& script) {
  script.tokens.reserve(MostTokens(script.lines));
  std::vector<const std::string*> linePointers;
  for (const std::string& line : script.lines) linePointers.push_back(&line);
  const int lineCount = static_cast<int>(script.lines.size()) - 1;
  const Scanner scanner(linePointers, lineCount);
  PartReader reader(script, scanner);
  std::vector<int> owner(script.lines.size(), -1);
  for (size_t r = 0; r < script.routines.size(); ++r) {
    if (script.routines[r].nested) continue;
    for (int n = script.routines[r].headerLine; n <= script.routines[r].lastLine; ++n)
      owner[static_cast<size_t>(n)] = static_cast<int>(r);
  }
  for (int n = 1; n <= lineCount; ++n) {
    const int r = owner[static_cast<size_t>(n)];
    if (r >= 0) {
      if (script.routines[static_cast<size_t>(r)].headerLine == n)
        reader.Read(n, script.routines[static_cast<size_t>(r)].lastLine, r);
      continue;
    }
    int pos = 1;
    const std::string word = FirstWord(script.lines[static_cast<size_t>(n)], pos);
    if (word != "VAR" && word != "GLOBAL") continue;
    int last = n;
    while (last < lineCount && owner[static_cast<size_t>(last + 1)] < 0) ++last;
    reader.Read(n, last, -1);
  }
}

}  // namespace

std::string SignificantName(std::string_view upperName) {
  return std::string(upperName.substr(0, kMaxNameLength));
}

std::string PlaceOf(const ScriptText& script, int line) { return script.file + ":" + std::to_string(line); }

Diagnostic Finding(const ScriptText& script, int line, int column, std::string message,
                   std::vector<std::string> notes) {
  Diagnostic d;
  d.file = script.file;
  d.line = line;
  d.column = column;
  d.message = std::move(message);
  if (line >= 1 && static_cast<size_t>(line) < script.lines.size()) d.sourceLine = script.lines[static_cast<size_t>(line)];
  d.notes = std::move(notes);
  return d;
}

ScriptReading ReadScript(const std::string& path, ScriptText& script) {
  script.file = path;
  const ScriptReading outcome = ReadLines(path, script.lines);
  if (outcome != ScriptReading::kRead) return outcome;
  StructureReader(script).Read();
  ReadTokens(script);
  return outcome;
}

ScriptReading ReadScriptText(const std::string& file, std::string_view text, ScriptText& script) {
  script.file = file;
  size_t at = 0;
  const auto next = [&text, &at] { return at < text.size() ? static_cast<unsigned char>(text[at++]) : EOF; };
  const ScriptReading outcome = SplitLines(next, script.lines);
  if (outcome != ScriptReading::kRead) return outcome;
  StructureReader(script).Read();
  ReadTokens(script);
  return outcome;
}

}  // namespace vortan
