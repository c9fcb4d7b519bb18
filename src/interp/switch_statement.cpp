// SWITCH: the first branch whose CASE value equals the selector runs, or the ELSE branch when
// it is reached first. A numeric SWITCH whose CASE values are plain numbers remembers where
// each selector value led, so the values need not be tried again in order.
#include "interp/interpreter.h"
#include "interp/skip_sets.h"

namespace vortan {

bool ScriptInterpreter::CaseMatches(bool numeric, double selector, const std::string& text) {
  if (numeric) return RoundToFloat48(EvalNumeric()) == selector;
  return EvalText() == text;
}

void ScriptInterpreter::RunSwitch() {
  bool numeric;
  double selector = 0;
  std::string text;
  if (IsNumericAhead()) {
    numeric = true;
    selector = RoundToFloat48(EvalNumeric());
  } else if (IsTextAhead()) {
    numeric = false;
    text = EvalText();
  } else {
    Raise(Error::kStringOrNumericExpected);
  }
  SkipIf(kTokOf);
  if (!RunBranches(numeric, selector, text)) return;
  if (NextIs(kTokEndswitch)) {
    NextToken();
  } else {
    SkipBlock(kSkipSwitch);
  }
}

// Runs the branch that matches, if any; false when the routine or the text ended in it.
bool ScriptInterpreter::RunBranches(bool numeric, double selector, const std::string& text) {
  SwitchBranches* known = nullptr;
  const bool remembered = numeric && rememberFacts_;
  if (remembered) {
    Lexeme& start = LexemeHere();
    LexemeFacts& facts = lexemes_.FactsOf(start);
    if (!facts.branches) facts.branches = std::make_unique<SwitchBranches>();
    known = facts.branches.get();
    if (const SwitchBranches::Branch* branch = known->Find(selector)) {
      GoTo(branch->point);
      return !branch->runs || RunBranch();
    }
  }
  bool plainValues = remembered;  // every CASE value tried so far was made of numbers alone
  while (!NextIs(kTokEndcase)) {
    if (NextIs(kTokElse)) {
      NextToken();
      if (plainValues) known->Remember(selector, Here(), true);
      return RunBranch();
    }
    ExpectToken(kTokCase, "CASE");
    if (plainValues) {
      const NumericShape* value = ShapeHere();
      plainValues = value && value->constant;
    }
    const bool match = CaseMatches(numeric, selector, text);
    ExpectToken(kTokColon, ":");
    if (match) {
      if (plainValues) known->Remember(selector, Here(), true);
      return RunBranch();
    }
    SkipBlock(kSkipCase);
    if (Token == kTokEnd || Token == kTokError) return false;
  }
  if (plainValues) known->Remember(selector, Here(), false);
  return true;
}

bool ScriptInterpreter::RunBranch() {
  RunStatements(TokenSet{kTokEndcase});
  return !(returning_ || continuedLoop_ != 0 || Token == kTokEnd || Token == kTokError);
}

}  // namespace vortan
