// Statements that certainly fail when they run, found from their first tokens: "=" written
// where ":=" assigns, ":=" where a condition compares, and a literal of the wrong kind
// assigned to a variable whose type is known.
#include "check/rules.h"
#include "check/value_kinds.h"
#include "interp/tokens.h"

namespace vortan {

namespace {

// What a statement's line may end with when the next line carries the statement on.
bool CarriesOn(int16_t code) {
  switch (code) {
    case kTokAssign: case kTokEqual: case kTokGreater: case kTokLess: case kTokNotEqual:
    case kTokGreaterEq: case kTokLessEq: case kTokComma: case kTokLParen: case kTokPlus:
    case kTokMinus: case kTokSlash: case kTokStar: case kTokPercent: case kTokPower: case kTokAnd:
    case kTokOr: case kTokXor: case kTokNot: case kTokIf: case kTokWhile: case kTokUntil:
    case kTokTo: case kTokDownto: case kTokStep: case kTokSwitch: case kTokCase:
      return true;
    default:
      return false;
  }
}

bool IsConditionKeyword(int16_t code) { return code == kTokIf || code == kTokWhile || code == kTokUntil; }

class StatementChecker {
 public:
  StatementChecker(const CheckInput& input, std::vector<Diagnostic>& findings)
      : input_(input), tokens_(input.script.tokens), findings_(findings) {}

  void Check() {
    for (size_t i = 0; i < tokens_.size(); ++i) {
      if (tokens_[i].routine < 0 || input_.declarations.naming[i]) continue;
      if (IsConditionKeyword(tokens_[i].code)) CheckCondition(i);
      if (!IsVariable(i) || !Follows(i, 1)) continue;
      if (tokens_[i + 1].code == kTokEqual && StartsStatement(i)) ReportEqualsForAssign(i);
      if (tokens_[i + 1].code == kTokAssign && Follows(i, 2)) CheckAssignedLiteral(i);
    }
  }

 private:
  // The token k places after i, in the same routine and on the same line.
  bool Follows(size_t i, size_t k) const {
    return i + k < tokens_.size() && tokens_[i + k].routine == tokens_[i].routine && tokens_[i + k].line == tokens_[i].line;
  }

  bool IsVariable(size_t i) const {
    const CheckToken& t = tokens_[i];
    return t.code == kTokUnknown &&
           IsVisibleVariable(input_.declarations, t.routine, SignificantName(t.text));
  }

  // First on its line, and the line before does not leave a statement open.
  bool StartsStatement(size_t i) const {
    if (i == 0 || tokens_[i - 1].routine != tokens_[i].routine) return true;
    return tokens_[i - 1].line < tokens_[i].line && !CarriesOn(tokens_[i - 1].code);
  }

  // "IF n := 4": a condition of one name followed by ":=".
  void CheckCondition(size_t i) {
    if (!Follows(i, 2) || tokens_[i + 1].code != kTokUnknown || tokens_[i + 2].code != kTokAssign) return;
    const CheckToken& assign = tokens_[i + 2];
    findings_.push_back(Finding(input_.script, assign.line, assign.column, "':=' assigns; a condition compares with '='"));
  }

  void ReportEqualsForAssign(size_t i) {
    const CheckToken& equals = tokens_[i + 1];
    findings_.push_back(Finding(input_.script, equals.line, equals.column,
                                "'=' compares; to give " + tokens_[i].text + " a value write ':='"));
  }

  // Only a FOR or a literal value can be judged, so only then is the type looked up.
  void CheckAssignedLiteral(size_t i) {
    const bool forLoop = i > 0 && tokens_[i - 1].code == kTokFor;
    const auto given = KindOfLiteral(tokens_[i + 2].code);
    if (!forLoop && !given) return;
    const auto wanted = KindOfType(DeclaredType(i));
    if (wanted == ValueKind::kText && forLoop) {
      findings_.push_back(Finding(input_.script, tokens_[i].line, tokens_[i].column,
                                  "a FOR loop counts with a number variable; " + tokens_[i].text + " holds a text"));
      return;
    }
    if (!wanted || !given || *wanted == *given) return;
    const CheckToken& value = tokens_[i + 2];
    const std::string to = *wanted == ValueKind::kText ? "the text variable " : "the number variable ";
    findings_.push_back(Finding(input_.script, value.line, value.column,
                                KindWords(*given) + " cannot be given to " + to + tokens_[i].text));
  }

  // The type keyword of the variable the token names, as the routine sees it (its own
  // parameters and locals before the globals); 0 when it is not known.
  int16_t DeclaredType(size_t i) const {
    const std::string name = SignificantName(tokens_[i].text);
    int16_t global = 0;
    for (const DeclaredName& d : input_.declarations.places) {
      if (d.name != name || d.typeToken == d.token) continue;
      if (d.routine == tokens_[i].routine) return tokens_[d.typeToken].code;
      if (d.routine < 0) global = tokens_[d.typeToken].code;
    }
    return global;
  }

  const CheckInput& input_;
  const std::vector<CheckToken>& tokens_;
  std::vector<Diagnostic>& findings_;
};

}  // namespace

void CheckStatements(const CheckInput& input, std::vector<Diagnostic>& findings) {
  StatementChecker(input, findings).Check();
}

}  // namespace vortan
