// Reports for people, on standard error, beside the two report lines of standard output: the
// script's name, line and column, the line with a caret under the token read last, what that
// token was, a suggestion for a misspelt name, and the calls that led there.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/printable.h"
#include "interp/interpreter.h"
#include "interp/near_names.h"

namespace vortan {

namespace {
// A deep recursion shows its innermost calls only.
constexpr int kMostCallsShown = 8;

bool IsWord(const Lexeme& lexeme) {
  return lexeme.code == kTokUnknown || (lexeme.spelling && lexeme.spelling->keyword >= 0);
}

// A literal or a name: the start of one more argument, where a list should have closed.
bool StartsArgument(const Lexeme& lexeme) {
  return lexeme.code == kTokUnknown || lexeme.code == kTokString || lexeme.code == kTokReal ||
         lexeme.code == kTokIntegerLit;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string Plural(int count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Standard output keeps the messages' letters as scripts' users have always seen them; the
// report for people spells the one misspelt word right.
std::string SpelledForPeople(std::string_view message) {
  constexpr std::string_view kMisspelt = "Opeartor";
  std::string text(message);
  if (const size_t at = text.find(kMisspelt); at != std::string::npos) text.replace(at, kMisspelt.size(), "Operator");
  return text;
}

// Where the first word of a line starts: the place of the loader's faults.
int FirstWordColumn(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos ? 0 : static_cast<int>(first) + 1;
}
}  // namespace

// Whatever goes wrong while describing must not change how the run ends.
void ScriptInterpreter::ReportFaultPlace(std::string_view message) {
  try {
    PrintDiagnostic(DescribeFault(SpelledForPeople(message)));
  } catch (...) {
  }
}

// Numbers are often worked out without moving the reading position token by token, so the
// place of a run-time fault is the statement being run.
void ScriptInterpreter::ReportRunTimeFaultPlace(RunTimeFault fault) {
  const int number = static_cast<int>(fault);
  runTimeFault_ = true;
  ReportFaultPlace("run-time error " + std::to_string(number) + ": " + RunTimeFaultDescription(fault));
}

RunTimeFaultPlace ScriptInterpreter::WatchRunTimeFaults() {
  return RunTimeFaultPlace([this](RunTimeFault fault) { ReportRunTimeFaultPlace(fault); },
                           [this](RunTimeFault fault) {
                             // Nothing is built without a debugger: memory may have run out.
                             if (!observer_) return;
                             NoteFaultBeforeReport("Runtime error " + std::to_string(static_cast<int>(fault)) +
                                                   ": " + RunTimeFaultDescription(fault));
                           });
}

Diagnostic ScriptInterpreter::DescribeFault(std::string_view message) {
  Diagnostic d;
  d.file = scriptName_;
  d.message = std::string(message);
  if (faultHasNoPlace_ || LineNo <= 0) return d;
  d.line = LineNo;
  const std::string_view source = loadingLine_ ? std::string_view(*loadingLine_) : ScriptScanner().LineText(LineNo);
  d.sourceLine = std::string(source);
  d.column = FaultColumn(source);
  if (!loadingLine_) {
    AddTokenNotes(d);
    AddArgumentNote(d);
    AddCallChain(d);
  }
  return d;
}

// The start of the token read last, when the reading position still stands just after it;
// otherwise the reading position itself.
int ScriptInterpreter::FaultColumn(std::string_view source) {
  if (loadingLine_) return FirstWordColumn(source);
  if (faultTokenPos_ > 0) return faultTokenPos_;
  if (runTimeFault_) {
    const Lexeme* start = statementStart_;
    return start && start->endLine == LineNo && start->startPos > 0 ? start->startPos : 0;
  }
  if (const Lexeme* token = TokenBeforeReadingPosition()) return token->startPos;
  const int lineEnd = static_cast<int>(source.size()) + 1;
  return LinePos < 1 ? 0 : std::min(LinePos, lineEnd);
}

const Lexeme* ScriptInterpreter::TokenBeforeReadingPosition() const {
  const Lexeme* last = lastLexeme_;
  if (!last || faultTokenPos_ > 0 || runTimeFault_ || last->startPos < 1) return nullptr;
  if (last->endLine != LineNo || last->endPos != LinePos) return nullptr;
  return last;
}

void ScriptInterpreter::AddTokenNotes(Diagnostic& d) {
  const Lexeme* token = TokenBeforeReadingPosition();
  if (!token || !IsWord(*token)) return;
  const size_t start = static_cast<size_t>(token->startPos - 1);
  const std::string_view spelled = std::string_view(d.sourceLine).substr(start, static_cast<size_t>(token->endPos - token->startPos));
  d.notes.push_back("the word read was " + Quoted(spelled));
  if (token->code != kTokUnknown) return;  // a keyword
  const std::string_view key = token->spelling->key.View();
  if (routines.FindRoutine(key) || variables.FindVariable(CallLevel, key) || variables.FindVariable(-1, key)) return;
  const std::vector<std::string> suggestions = SuggestionsFor(key, token == statementStart_);
  if (!suggestions.empty()) {
    d.notes.push_back("did you mean " + AlternativesText(suggestions) + "?");
  } else {
    d.notes.push_back("no variable, routine or keyword is named " + Quoted(spelled) + " here");
  }
}

// The routines (the script's and the built-in ones) and the variables that can be seen from
// where the run stands; the keywords too for the first word of a statement, since inside an
// expression a name was meant (RND is not AND).
std::vector<std::string> ScriptInterpreter::SuggestionsFor(std::string_view word, bool startsStatement) {
  std::vector<std::string> known;
  if (startsStatement) keywords.FullScan([&](const KeywordRecord& r) { known.emplace_back(r.keyword.View()); });
  routines.FullScan([&](const RoutineRecord& r) { known.emplace_back(r.routineName.View()); });
  variables.FullScan([&](const VariableRecord& r) {
    if (r.scope == -1 || r.scope == CallLevel) known.emplace_back(r.varName.View());
  });
  return NearestNames(word, known);
}

// A fault while a call's arguments are read: an argument that is missing altogether (the list
// closes where it should start), or the argument that was being read.
void ScriptInterpreter::AddArgumentNote(Diagnostic& d) {
  // A fault in the body of a routine called inside an argument belongs to that body.
  if (!argumentsRead_ || argumentsRead_->level != CallLevel) return;
  const ArgumentsRead& call = *argumentsRead_;
  const std::string_view name = call.routine->routineName.View();
  const std::string takes = std::string(name) + " takes " + Plural(call.routine->paramCount, "argument") + ", ";
  const Lexeme* next = LexemeAt(call.startLine, call.startPos);
  if (call.given >= call.routine->paramCount) {
    // The list should have closed; another argument where it did not is one too many.
    if (next && next == TokenBeforeReadingPosition() && StartsArgument(*next)) d.notes.push_back(takes + "more given");
    return;
  }
  if (next && next->code == kTokRParen) {
    d.notes.push_back(takes + std::to_string(call.given) + " given");
    return;
  }
  std::string note = "in argument " + std::to_string(call.given + 1) + " of " + std::string(name);
  const auto& parameters = calls_.ParamsOf(*call.routine, params);
  if (static_cast<size_t>(call.given) < parameters.size())
    note += ", the parameter " + std::string(parameters[static_cast<size_t>(call.given)].paramName.View());
  d.notes.push_back(note);
}

// Innermost first; a call repeated in a row (a recursion) is shown once with its count.
void ScriptInterpreter::AddCallChain(Diagnostic& d) {
  std::string previous;
  int repeats = 0;
  int shown = 0;
  const auto showRepeats = [&] {
    if (repeats > 0) d.notes.push_back("(the same call " + Plural(repeats, "more time") + ")");
    repeats = 0;
  };
  for (const CallFrame* frame = CurrentFrame; frame && frame->previous; frame = frame->previous) {
    const char* kind = frame->resultType != kNone ? "FUNCTION" : "PROCEDURE";
    std::string note = std::string("in ") + kind + " " + frame->routineName + ", called from " +
                       frame->previous->routineName + " at " + scriptName_ + ":" + std::to_string(frame->callLine);
    if (note == previous) {
      ++repeats;
      continue;
    }
    showRepeats();
    if (shown == kMostCallsShown) {
      int more = 0;
      for (; frame && frame->previous; frame = frame->previous) ++more;
      d.notes.push_back("... " + std::to_string(more) + " more calls");
      return;
    }
    d.notes.push_back(note);
    previous = std::move(note);
    ++shown;
  }
  showRepeats();
}

namespace {

// --trace: each statement's place and line on standard error.
class StatementTracer : public StatementObserver {
 public:
  void AtStatement(ScriptInterpreter& interp) override {
    const std::string text = Printable(interp.ScriptName()) + ":" + std::to_string(interp.LineNo) + ": " +
                             Printable(interp.LineText, Tabs::kKept) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  void AtFault(ScriptInterpreter&, std::string_view) override {}
};

}  // namespace

void ScriptInterpreter::TraceStatements(bool on) {
  tracer_ = on ? std::make_unique<StatementTracer>() : nullptr;
  observer_ = tracer_.get();
}

}  // namespace vortan
