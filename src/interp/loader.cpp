// Loading keeps every line in "CODE" and scans each once for what must be known before
// anything runs: labels, routine beginnings and ends, external declarations and the lines
// of top-level global declarations, which run after the last line has been read.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "base/waits.h"
#include "interp/interpreter.h"
#include "interp/read_word.h"

namespace vortan {

namespace {
constexpr size_t kMaxLineLength = 255;

bool IsRoutineEnd(std::string_view w) { return w == "ENDPROC" || w == "ENDFUNC" || w == "ENDROUTINE"; }
bool IsRoutineStart(std::string_view w) { return w == "PROCEDURE" || w == "FUNCTION" || w == "ROUTINE"; }

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using ScriptFile = std::unique_ptr<std::FILE, FileCloser>;

// Reads one line and keeps at most its first 255 characters; the rest is read and dropped as
// it comes, so that a line of any length (a script linked to the zero device has one without
// end) costs no more memory than a short one. A carriage return that ends the line belongs to
// the line end. False at the end of the file.
bool ReadScriptLine(std::FILE* in, std::string& line) {
  line.clear();
  int c = ReadByte(in);
  if (c == EOF) return false;
  size_t length = 0;
  int last = EOF;
  for (; c != EOF && c != '\n'; c = ReadByte(in)) {
    // One character more than is kept: a carriage return there ends the line and is dropped.
    if (line.size() <= kMaxLineLength) line.push_back(static_cast<char>(c));
    ++length;
    last = c;
  }
  if (last == '\r' && line.size() == length) line.pop_back();
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  return true;
}
}  // namespace

void ScriptInterpreter::LoadFile(std::string_view fileName) {
  const RunTimeFaultPlace watch = WatchRunTimeFaults();
  RunNamingOutOfMemory([&] { LoadScript(fileName); });
}

void ScriptInterpreter::LoadScript(std::string_view fileName) {
  scriptName_ = fileName;
  faultTokenPos_ = 0;
  faultHasNoPlace_ = false;
  runTimeFault_ = false;
  ErrorFlag = false;
  LoadingRoutine.clear();
  loadingBody_ = false;
  LineNo = 0;
  ResetScriptTables();
  RegisterExtensions();

  // Linux opens a directory for reading too; it still is no script.
  std::error_code error;
  const bool isDirectory = std::filesystem::is_directory(std::string(fileName), error);
  const ScriptFile in(isDirectory ? nullptr : OpenForReading(std::string(fileName).c_str()));
  if (!in) ReportError("Error Reading File : " + std::string(fileName));

  LabelTable pending("Look");
  std::string line;
  while (ReadScriptLine(in.get(), line)) {
    LineHook(line);
    ++LineNo;
    loadingLine_ = &line;
    CheckLabel(line);
    CheckStructure(line, pending);
    lineStore_.push_back(line);
    code.current.lineText = &lineStore_.back();
    code.StoreLine(LineNo);
  }
  loadingLine_ = nullptr;
  LineCount = LineNo;
  IndexLines();
  RunPendingDeclarations(pending);
}

// The line texts by number, and a fresh memory of what was read where.
void ScriptInterpreter::IndexLines() {
  lineIndex_.assign(static_cast<size_t>(LineCount) + 1, nullptr);
  code.FullScan([&](const CodeRecord& r) {
    if (r.lineNumber >= 1 && r.lineNumber <= LineCount) lineIndex_[static_cast<size_t>(r.lineNumber)] = r.lineText;
  });
  lexemes_.Reset(LineCount);
  lastLexeme_ = nullptr;
  TokenText = {};
}

void ScriptInterpreter::ResetScriptTables() {
  code.Clear();
  lineIndex_.clear();
  lexemes_.Reset(0);
  lastLexeme_ = nullptr;
  TokenText = {};
  PositionStack.clear();
  lineStore_.clear();
  labels.Clear();
  variables.Clear();
  globalStorage_.Release();
  scriptRoutines.FullScan([&](const NameRecord& r) { routines.RemoveRoutine(r.routineName.View()); });
  scriptRoutines.Clear();
  loops.Clear();
  LoopDepth = 0;
  continuedLoop_ = 0;
}

void ScriptInterpreter::CheckLabel(std::string_view line) {
  int pos = 1;
  std::string word = ReadWord(line, pos, true, kBlanks);
  if (word.size() >= 2 && word.back() == ':') {
    labels.current.lineNumber = static_cast<int16_t>(LineNo);
    labels.StoreLabel(std::string_view(word).substr(0, word.size() - 1), LoadingRoutine);
  }
}

void ScriptInterpreter::CheckStructure(std::string_view line, LabelTable& pending) {
  int pos = 1;
  std::string word = ReadWord(line, pos, true, kBlanks);
  if (IsRoutineEnd(word)) {
    if (!loadingBody_) ReportError("Routine End, with no routine defined !");
    LoadingRoutine.clear();
    loadingBody_ = false;
  } else if (IsRoutineStart(word)) {
    if (loadingBody_) ReportError("Can not nest routines !");
    std::string name = ReadWord(line, pos, true, kNameStops);
    LoadingRoutine = name.substr(0, 30);
    loadingBody_ = true;
    StoreRoutine(name, kScriptRoutine);
  } else if (word == "EXTERNAL") {
    std::string kind = ReadWord(line, pos, true, kNameStops);
    if (kind != "PROCEDURE" && kind != "FUNCTION") ReportError("Procedure/Function expected");
    if (loadingBody_) ReportError("Can not nest routines !");
    StoreRoutine(ReadWord(line, pos, true, kNameStops), kExternalRoutine);
  } else if ((word == "GLOBAL" || word == "VAR") && !loadingBody_) {
    pending.current.lineNumber = static_cast<int16_t>(LineNo);
    pending.StoreLabel(std::to_string(LineNo), "");
  }
}

void ScriptInterpreter::StoreRoutine(std::string_view name, uint8_t kind) {
  RoutineRecord& r = routines.current;
  r = RoutineRecord{};
  r.routineName.Set(name);
  r.startLine = static_cast<int16_t>(LineNo);
  r.startColumn = 1;
  r.paramCount = -1;
  r.routineKind = kind;
  routines.Store();
  scriptRoutines.StoreName(name);
}

// The declarations run in the order of their line numbers written as text: line 10 before 9.
void ScriptInterpreter::RunPendingDeclarations(LabelTable& pending) {
  pending.FullScan([&](const LabelRecord& r) {
    JumpTo(r.lineNumber, 1);
    NextToken();
    if (Token == kTokGlobal || Token == kTokLocal) Declare(-1);
  });
}

}  // namespace vortan
