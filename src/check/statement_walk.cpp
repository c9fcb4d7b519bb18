// Every statement of every routine, reached or not, read as the run reads it: the statement's
// keywords and every expression in it, with the expression grammar the run uses. A statement
// that certainly fails is a finding; a word whose meaning is not certain ends the reading of
// its statement without one, and reading goes on at the next keyword that begins a statement.
#include <optional>

#include "check/fault_words.h"
#include "check/rules.h"
#include "check/script_words.h"
#include "base/type_codes.h"
#include "interp/interpreter.h"
#include "interp/tokens.h"

namespace vortan {

namespace {

// Keywords that begin a statement and stand nowhere inside one: where reading starts again.
bool BeginsStatement(int16_t code) {
  switch (code) {
    case kTokIf: case kTokWhile: case kTokWend: case kTokFor: case kTokEndfor: case kTokRepeat: case kTokUntil:
    case kTokWrite: case kTokWriteln: case kTokRead: case kTokReadln: case kTokReturn: case kTokContinue:
    case kTokSwitch: case kTokEndswitch: case kTokCase: case kTokElse: case kTokEndif: case kTokEndcase:
    case kTokLocal: case kTokGlobal: case kTokEndProc:
      return true;
    default:
      return false;
  }
}

bool IsReadable(int16_t type) { return type == kString || type == kPChar || type == kChar || IsNumericType(type); }

// The statements of one part of the script: a routine's body or a top-level declaration.
class StatementWalk {
 public:
  StatementWalk(const CheckInput& input, int routine, size_t begin, size_t end, std::vector<Diagnostic>& findings)
      : in_(input), routine_(routine), run_(input.script.tokens, begin, end), findings_(findings) {
    classify_ = [this](const SyntaxToken& word) { return MeaningInRoutine(in_, routine_, word.text); };
  }

  void Walk() {
    while (!run_.AtEnd()) {
      const size_t start = run_.At();
      if (!Statement()) Resync(start);
    }
  }

 private:
  using Kind = ExpressionKind;

  SyntaxToken Peek() { return run_.Peek(); }
  int16_t PeekCode() { return run_.Peek().code; }
  SyntaxToken Next() {
    const SyntaxToken t = run_.Peek();
    run_.Advance();
    return t;
  }
  void SkipIf(int16_t code) {
    if (PeekCode() == code) run_.Advance();
  }

  // After a statement that could not be read to its end: on at a keyword that begins a
  // statement, or at a line that begins with a name and ":=" (no expression holds ":=").
  void Resync(size_t start) {
    if (run_.At() == start) run_.Advance();
    while (!run_.AtEnd() && !BeginsStatement(PeekCode()) && !BeginsAssignmentLine(run_.At())) run_.Advance();
  }

  bool BeginsAssignmentLine(size_t i) const {
    const auto& tokens = in_.script.tokens;
    if (i == 0 || i + 1 >= tokens.size() || tokens[i].code != kTokUnknown) return false;
    return tokens[i - 1].line < tokens[i].line && tokens[i + 1].code == kTokAssign && tokens[i + 1].line == tokens[i].line;
  }

  bool Statement() {
    const size_t index = run_.At();
    const SyntaxToken t = Next();
    statementLine_ = t.line;
    if (in_.declarations.naming[index]) return Named(t);
    switch (t.code) {
      case kTokEnd: case kTokElse: case kTokEndif: case kTokSemicolon: case kTokEndcase:
      case kTokWend: case kTokEndfor: case kTokRepeat: return true;
      case kTokEndProc: return LeavesLine(t, t.line);
      case kTokContinue: return true;
      case kTokEndswitch: return EndSwitch();
      case kTokGlobal: case kTokLocal: return Declarations();
      case kTokWrite: return Write(false);
      case kTokWriteln: return Write(true);
      case kTokIf: return If();
      case kTokWhile: case kTokUntil: return Value(Kind::kBoolean, {"a condition", false});
      case kTokFor: return For();
      case kTokRead: case kTokReadln: return Read();
      case kTokReturn: return Result(t);
      case kTokSwitch: return Switch();
      case kTokCase: return Case();
      case kTokUnknown: return WordStatement(t);
      default: return Fail({Error::kSyntaxError, "", t.line, t.column, ErrorMessage(Error::kSyntaxError, "")});
    }
  }

  // A declaration block that does not read as one (its fault is found with the declarations),
  // or a label, which stops the run when its line is reached.
  bool Named(const SyntaxToken& t) {
    if (t.code != kTokUnknown) {
      while (!run_.AtEnd() && in_.declarations.naming[run_.At()]) run_.Advance();
      return true;
    }
    const SyntaxToken colon = Peek();
    if (colon.code != kTokColon || colon.line != t.line) return true;
    run_.Advance();
    findings_.push_back(Finding(in_.script, t.line, t.column,
                                "the label " + std::string(t.text) + " stops the run when its line is reached",
                                {"no statement goes to a label; a label line is read as a statement",
                                 "the run stops here: " + ErrorMessage(Error::kSyntaxError, "")}));
    return true;
  }

  // After RETURN or an end keyword the run goes back to the caller: the rest of the line is
  // never read, up to a keyword that closes a block (which a jump or a skip may reach).
  // (CONTINUE leaves its line too, but what follows it is at worst never run, and scripts
  // that test loops write that on purpose.)
  bool LeavesLine(const SyntaxToken& leaving, int line, std::string message = {}) {
    const SyntaxToken next = Peek();
    if (run_.AtEnd() || next.line != line || ClosesBlock(next.code)) return true;
    if (message.empty()) message = "the rest of the line after " + WrittenWord(leaving) + " never runs";
    findings_.push_back(Finding(in_.script, next.line, next.column, std::move(message),
                                {WrittenWord(leaving) + " leaves this place, and nothing comes back to it"}));
    while (!run_.AtEnd() && Peek().line == line && !ClosesBlock(PeekCode())) run_.Advance();
    return true;
  }

  static bool ClosesBlock(int16_t code) {
    switch (code) {
      case kTokElse: case kTokEndif: case kTokEndcase: case kTokEndswitch: case kTokWend: case kTokEndfor:
      case kTokUntil: case kTokEndProc: case kTokSemicolon: return true;
      default: return false;
    }
  }

  std::string WrittenWord(const SyntaxToken& t) const {
    const CheckToken* at = TokenAt(t.line, t.column);
    return at ? WrittenText(in_.script, *at) : std::string(t.text);
  }

  // ---- Reading and reporting ----

  WordMeaning Meaning(const SyntaxToken& word) {
    return word.code == kTokUnknown ? classify_(word) : WordMeaning{WordRole::kNothing, 0, {}};
  }

  bool Value(Kind kind, ValueTarget target) {
    target_ = std::move(target);
    return Reported(ReadExpression(kind, run_, classify_));
  }

  bool Reported(const ExpressionReading& reading) {
    if (reading.tree) return true;
    if (reading.fault) Fail(*reading.fault);
    return false;
  }

  bool ValueOfType(int16_t type, ValueTarget target) {
    if (type == kNone) return true;
    const std::optional<Kind> kind = ExpressionKindOfType(type);
    return Value(kind.value_or(Kind::kText), std::move(target));
  }

  // The fault is reported at the token it names; where the routine's tokens run out, the run
  // reads on into lines the check does not follow, so nothing is said.
  bool Fail(const SyntaxFault& fault) {
    const CheckToken* at = TokenAt(fault.line, fault.column);
    if (!at || TextFaultSince(fault.line)) return false;
    const CheckToken* before = at > &in_.script.tokens.front() && (at - 1)->routine == routine_ ? at - 1 : nullptr;
    const FaultContext context{in_.script, at, before, target_, at->code == kTokUnknown ? classify_(Token(*at)) : WordMeaning{}};
    auto [message, notes] = DescribeFault(fault, context);
    findings_.push_back(Finding(in_.script, fault.line, fault.column, std::move(message), std::move(notes)));
    target_ = {};
    return false;
  }

  // A fault in the text (a literal not closed, say) ends the reading of its line, so a
  // statement that runs over such a line is not judged: the run stops at that fault first.
  bool TextFaultSince(int line) const {
    for (const Diagnostic& d : in_.script.findings) {
      if (d.line >= statementLine_ && d.line <= line) return true;
    }
    return false;
  }

  bool Fail(Error error, const SyntaxToken& at, std::string_view extra = {}) {
    return Fail(SyntaxFault{error, std::string(extra), at.line, at.column, ErrorMessage(error, extra)});
  }

  bool Expect(int16_t code, std::string_view text) {
    const SyntaxToken t = Next();
    return t.code == code || Fail(Error::kTokenExpected, t, text);
  }

  const CheckToken* TokenAt(int line, int column) const {
    for (const CheckToken& t : in_.script.tokens) {
      if (t.line == line && t.column == column && t.routine == routine_) return &t;
    }
    return nullptr;
  }

  static SyntaxToken Token(const CheckToken& t) { return SyntaxToken{t.code, t.text, t.line, t.column}; }

  static std::string TargetWords(int16_t type, const std::string& name) {
    if (IsNumericType(type)) return "the number variable " + name;
    if (IsTextType(type)) return "the text variable " + name;
    return "the " + std::string(TypeCodeName(type)) + " variable " + name;
  }

  // ---- Statements ----

  bool WordStatement(const SyntaxToken& word) {
    const WordMeaning m = Meaning(word);
    if (m.role == WordRole::kVariable) return Assignment(word, m);
    if (m.role == WordRole::kRoutine) return RoutineStatement(word, m);
    return false;
  }

  // variable ":=" value [";"]; a TEXT variable takes no value this way.
  bool Assignment(const SyntaxToken& name, const WordMeaning& variable) {
    target_ = {TargetWords(variable.type, std::string(name.text)), true};
    if (!Expect(kTokAssign, ":=")) return false;
    if (variable.type == kText) return Fail(Error::kFileVariableExpected, name);
    if (!ValueOfType(variable.type, {TargetWords(variable.type, std::string(name.text)), true})) return false;
    SkipIf(kTokSemicolon);
    return true;
  }

  // In a function, its own name and ":=" give its result; anything else is a call.
  bool RoutineStatement(const SyntaxToken& name, const WordMeaning& routine) {
    if (IsOwnName(name) && PeekCode() == kTokAssign) {
      run_.Advance();
      return ValueOfType(routine.type, {"the result of " + std::string(name.text), true});
    }
    target_ = {};
    return Reported(ReadCallArguments(name, routine, run_, classify_));
  }

  bool IsOwnName(const SyntaxToken& name) const {
    if (routine_ < 0 || name.text.size() > 30) return false;
    return SignificantName(name.text) == in_.script.routines[static_cast<size_t>(routine_)].name;
  }

  // RETURN reads the value of the routine's result type, and nothing in a procedure.
  bool Result(const SyntaxToken& keyword) {
    if (routine_ < 0) return true;
    const std::string& name = in_.script.routines[static_cast<size_t>(routine_)].name;
    const std::optional<Arity> arity = in_.catalogue.ArityOf(name);
    if (!arity || !arity->meaning) return false;
    const int16_t type = arity->meaning->type;
    if (type == kNone) return LeavesLine(keyword, keyword.line, "RETURN in a procedure takes no value; the rest of its line never runs");
    if (!ValueOfType(type, {"the result of " + name, true})) return false;
    return LeavesLine(keyword, run_.Last()->line);
  }

  bool If() {
    if (!Value(Kind::kBoolean, {"a condition", false})) return false;
    SkipIf(kTokThen);
    SkipIf(kTokBegin);
    return true;
  }

  // FOR variable ":=" start (TO | DOWNTO) limit [STEP step]
  bool For() {
    const SyntaxToken control = Next();
    const WordMeaning m = Meaning(control);
    if (m.role == WordRole::kUnknown) return false;
    if (m.role != WordRole::kVariable) return Fail(Error::kVariableExpected, control);
    if (!IsNumericType(m.type)) {
      findings_.push_back(Finding(in_.script, control.line, control.column,
                                  "a FOR loop counts with a number variable; " + std::string(control.text) + " holds " +
                                      (IsTextType(m.type) ? std::string("a text") : "a " + std::string(TypeCodeName(m.type))),
                                  {"the run stops here: " + ErrorMessage(Error::kNumericVariableExpected, "")}));
      return false;
    }
    const ValueTarget bound{"the FOR loop", false};
    if (!Expect(kTokAssign, ":=") || !Value(Kind::kNumber, bound)) return false;
    const SyntaxToken direction = Next();
    if (direction.code != kTokTo && direction.code != kTokDownto) return Fail(Error::kToOrDowntoExpected, direction);
    if (!Value(Kind::kNumber, bound)) return false;
    if (PeekCode() != kTokStep) return true;
    run_.Advance();
    return Value(Kind::kNumber, bound);
  }

  // "(" [file [","]] variable ")" [";"]
  bool Read() {
    if (!Expect(kTokLParen, "(")) return false;
    if (IsFileAhead()) {
      run_.Advance();
      SkipIf(kTokComma);
    }
    const SyntaxToken t = Next();
    const WordMeaning m = Meaning(t);
    if (m.role == WordRole::kUnknown) return false;
    if (m.role != WordRole::kVariable) return Fail(Error::kVariableExpected, t);
    if (!IsReadable(m.type)) return Fail(Error::kCannotReadType, t);
    if (!Expect(kTokRParen, ")")) return false;
    SkipIf(kTokSemicolon);
    return true;
  }

  bool IsFileAhead() {
    const SyntaxToken t = Peek();
    const WordMeaning m = Meaning(t);
    return m.role == WordRole::kVariable && m.type == kText;
  }

  // "(" [file] { item [":" width] [","] } ")" [";"]; WRITELN alone with ";" ends a line.
  bool Write(bool lineEnd) {
    if (lineEnd && PeekCode() == kTokSemicolon) {
      run_.Advance();
      return true;
    }
    if (!Expect(kTokLParen, "(")) return false;
    if (IsFileAhead()) run_.Advance();
    bool more = true;
    while (more) {
      if (!WriteItem()) return false;
      SkipIf(kTokComma);
      const std::optional<bool> item = IsItemAhead();
      if (!item) return false;
      more = *item;
    }
    if (!Expect(kTokRParen, ")")) return false;
    SkipIf(kTokSemicolon);
    return true;
  }

  bool WriteItem() {
    bool unknown = false;
    const std::optional<Kind> kind = KindAhead(run_, classify_, unknown);
    if (unknown) return false;
    if (kind) {
      if (!Value(*kind, {})) return false;
      if (PeekCode() != kTokColon) return true;
      run_.Advance();
      return Value(Kind::kNumber, {});
    }
    const std::optional<bool> item = IsItemAhead();
    if (!item) return false;
    if (*item) return Fail(Error::kStringOrNumericExpected, Next());
    return true;
  }

  // Nothing when the next word cannot be told.
  std::optional<bool> IsItemAhead() {
    const SyntaxToken t = Peek();
    switch (t.code) {
      case kTokString: case kTokReal: case kTokIntegerLit: case kTokLParen: case kTokPlus: case kTokMinus: return true;
      case kTokUnknown: break;
      default: return false;
    }
    const WordMeaning m = Meaning(t);
    if (m.role == WordRole::kUnknown) return std::nullopt;
    return m.role != WordRole::kNothing;
  }

  // SWITCH selector [OF]: the CASE values that follow are read as the selector's kind.
  bool Switch() {
    bool unknown = false;
    const SyntaxToken at = Peek();
    const std::optional<Kind> kind = KindAhead(run_, classify_, unknown);
    switches_.push_back(kind);
    if (unknown) return false;
    if (!kind) return Fail(Error::kStringOrNumericExpected, at);
    if (!Value(*kind, {})) return false;
    SkipIf(kTokOf);
    return true;
  }

  // CASE value ":" inside a SWITCH whose kind is known.
  bool Case() {
    if (switches_.empty()) return true;
    if (!switches_.back()) return false;
    return Value(*switches_.back(), {}) && Expect(kTokColon, ":");
  }

  bool EndSwitch() {
    if (!switches_.empty()) switches_.pop_back();
    return true;
  }

  // { name ":" type ["=" value] [";"] } ENDVAR. A name that is a routine's cannot be
  // declared; other faults of the block are found where the declarations are read.
  bool Declarations() {
    while (!run_.AtEnd()) {
      const SyntaxToken name = Next();
      if (name.code == kTokEndvar) return true;
      if (name.code != kTokUnknown || PeekCode() != kTokColon) return false;
      if (in_.catalogue.IsCallable(SignificantName(name.text))) return Fail(Error::kEndVarExpected, name);
      run_.Advance();
      const int16_t type = TypeOfKeyword(Next().code);
      if (type == kNone) return false;
      if (PeekCode() == kTokEqual) {
        run_.Advance();
        if (!ValueOfType(type, {TargetWords(type, std::string(name.text)), true})) return false;
      }
      SkipIf(kTokSemicolon);
    }
    return true;
  }

  const CheckInput& in_;
  int routine_;
  TokenRun run_;
  std::vector<Diagnostic>& findings_;
  WordClassifier classify_;
  ValueTarget target_;
  std::vector<std::optional<Kind>> switches_;
  int statementLine_ = 0;  // where the statement being read begins  // the SWITCH statements open, by their selector's kind
};

// The tokens of a routine's body (after its header) or of a top-level declaration block.
struct Part {
  int routine;
  size_t begin;
  size_t end;
};

// Whether a call can reach the routine's body: it has one, and its header reads.
bool BodyRuns(const CheckInput& input, int routine) {
  const RoutineInfo& info = input.script.routines[static_cast<size_t>(routine)];
  if (info.external) return false;
  const std::optional<Arity> arity = input.catalogue.ArityOf(info.name);
  return arity && arity->meaning && arity->headerLine == info.headerLine;
}

// A routine's body starts after its header (and a BEGIN right after it); the top-level
// declarations are one part.
std::vector<Part> PartsOf(const CheckInput& input) {
  const auto& tokens = input.script.tokens;
  std::vector<Part> parts;
  for (size_t i = 0; i < tokens.size();) {
    const int routine = tokens[i].routine;
    size_t end = i;
    while (end < tokens.size() && tokens[end].routine == routine) ++end;
    if (routine >= 0 && !BodyRuns(input, routine)) {
      i = end;
      continue;
    }
    size_t begin = i;
    if (routine >= 0) {
      while (begin < end && input.declarations.naming[begin]) ++begin;
      if (begin < end && tokens[begin].code == kTokBegin) ++begin;
    }
    parts.push_back({routine, begin, end});
    i = end;
  }
  return parts;
}

}  // namespace

void CheckStatements(const CheckInput& input, std::vector<Diagnostic>& findings) {
  for (const Part& part : PartsOf(input)) StatementWalk(input, part.routine, part.begin, part.end, findings).Walk();
}

}  // namespace vortan
