/*
 * Turns a SyntaxFault raised while a statement is read into a message and notes a script's writer
 * can act on. DescribeFault passes the fault and its context to Described, which picks the wording
 * by error code. The operand, variable and function cases also look at the token at fault, the
 * token before it and what receives the value, so that a literal of the wrong kind, a missing
 * operand and a wrong type each get their own words. DescribeFault then appends the run's own
 * message as the last note. WrittenText shows a token as spelt in its line, since token texts are
 * upper-cased.
 */
#include "check/fault_words.h"

#include "base/type_codes.h"
#include "interp/tokens.h"

namespace vortan {

namespace {

using Words = std::pair<std::string, std::vector<std::string>>;

// Tokens that can end an operand. After any other token, NoOperand reports the operand as missing
// after that token; kTokUnknown counts because a word can be a variable or a call.
bool IsOperand(const CheckToken& t) {
  switch (t.code) {
    case kTokString: case kTokReal: case kTokIntegerLit: case kTokUnknown: case kTokRParen: case kTokRBracket:
    case kTokTrue: case kTokFalse: case kTokNil: return true;
    default: return false;
  }
}

std::string Shown(const FaultContext& c) {
  // A null fault token means the routine's tokens ran out, so the place is named in words. Every
  // token except a text literal is quoted.
  if (!c.faultToken) return "the end of the routine";
  const std::string written = WrittenText(c.script, *c.faultToken);
  return c.faultToken->code == kTokString ? written : "'" + written + "'";
}

std::string ExpectedWords(Error error) {
  // Every error not listed here, the pointer errors included, is worded as "a pointer".
  switch (error) {
    case Error::kNumericExpressionExpected: case Error::kNumericVariableExpected:
    case Error::kNumericFunctionExpected: return "a number";
    case Error::kStringExpressionExpected: case Error::kStringVariableExpected:
    case Error::kStringFunctionExpected: return "a text";
    case Error::kBooleanExpressionExpected: case Error::kBooleanVariableExpected:
    case Error::kBooleanFunctionExpected: return "a condition";
    default: return "a pointer";
  }
}

// A literal of the other kind, or a missing operand after an operator, or anything else.
std::string NoOperand(const SyntaxFault& fault, const FaultContext& c) {
  const std::string wanted = ExpectedWords(fault.error);
  const CheckToken* t = c.faultToken;
  const bool text = t && t->code == kTokString;
  const bool number = t && (t->code == kTokReal || t->code == kTokIntegerLit);
  if (text || number) {
    const std::string given = text ? "a text" : "a number";
    // When a variable or result receives the value, a literal of the other kind is blamed on the
    // target. For example, "abc" assigned to N gives "a text cannot be given to the number
    // variable N".
    if (c.target.assigned && given != wanted) return given + " cannot be given to " + c.target.words;
    // A number literal reported where a number is wanted is worded as one too large for a REAL.
    if (number && given == wanted) return Shown(c) + " is beyond the numbers a REAL can hold";
    return wanted + " is expected here, not " + given;
  }
  if (t && t->code == kTokNot && c.before && c.before->code == kTokNot) return "NOT cannot follow NOT: leave both out";
  if (c.before && !IsOperand(*c.before)) {
    std::string place;
    if (!t || t->line != c.before->line) place = " at the end of line " + std::to_string(c.before->line);
    return wanted + " is missing after '" + WrittenText(c.script, *c.before) + "'" + place;
  }
  return wanted + " is expected here, not " + Shown(c);
}

// "an INTEGER", "a STRING".
std::string TypeWords(int16_t type) {
  // Only an upper-case vowel at the start picks "an": INTEGER gives "an INTEGER", STRING gives "a
  // STRING".
  const std::string name = TypeCodeName(type);
  return (name.find_first_of("AEIOU") == 0 ? "an " : "a ") + name;
}

std::string WrongVariable(const SyntaxFault& fault, const FaultContext& c) {
  return Shown(c) + " holds " + TypeWords(c.faultWord.type) + "; " + ExpectedWords(fault.error) + " is expected here";
}

std::string WrongFunction(const SyntaxFault& fault, const FaultContext& c) {
  const std::string name = c.faultToken ? std::string(c.faultToken->text) : "";
  // A function word of type kNone is a procedure. The wording differs when its value was to be
  // assigned.
  if (c.faultWord.type == kNone)
    return name + (c.target.assigned ? " gives no value to assign: it is a procedure" : " gives no value: it is a procedure");
  return name + " gives " + TypeWords(c.faultWord.type) + "; " + ExpectedWords(fault.error) + " is expected here";
}

bool TakesParentheses(int16_t code) {
  // WRITE, WRITELN, READ and READLN, whose arguments go in parentheses.
  return code == kTokWrite || code == kTokWriteln || code == kTokRead || code == kTokReadln;
}

// A closing token missing where the line ended is told at that line's end.
std::string MissingAtLineEnd(const std::string& token, const FaultContext& c) {
  // Empty when there is no token before, or when the fault lies on the same line as it. Callers
  // then fall back to the "expected here, not" wording.
  if (!c.before || (c.faultToken && c.faultToken->line == c.before->line)) return {};
  return "'" + token + "' is missing at the end of line " + std::to_string(c.before->line);
}

Words TokenMissing(const SyntaxFault& fault, const FaultContext& c) {
  const CheckToken* t = c.faultToken;
  // '=' met where ':=' is expected, after a word, is taken as a comparison written for an
  // assignment.
  if (fault.extra == ":=" && t && t->code == kTokEqual && c.before)
    return {"'=' compares; to give " + std::string(c.before->text) + " a value write ':='", {}};
  if (fault.extra == "(" && c.before && TakesParentheses(c.before->code))
    return {std::string(c.before->text) + " takes what it writes or reads in parentheses: " + std::string(c.before->text) + "(...)", {}};
  if (std::string atEnd = MissingAtLineEnd(fault.extra, c); !atEnd.empty()) return {atEnd, {}};
  return {"'" + fault.extra + "' is expected here, not " + Shown(c), {}};
}

Words ParenthesisNotClosed(const FaultContext& c) {
  if (std::string atEnd = MissingAtLineEnd(")", c); !atEnd.empty()) return {atEnd + ": a '(' there is not closed", {}};
  return {"')' is expected here, not " + Shown(c) + ": a '(' before it is not closed", {}};
}

Words NoRelation(const FaultContext& c) {
  const CheckToken* t = c.faultToken;
  if (t && t->code == kTokAssign) return {"':=' assigns; a condition compares with '='", {}};
  // A condition opening with '(' reads the parenthesised part as the whole condition, so a ')'
  // turns up where a comparison should be.
  if (t && t->code == kTokRParen)
    return {"a comparison is expected here, not ')'",
            {"a condition that begins with '(' reads what is inside as a condition: write 2 < (x + 1), not (x + 1) > 2"}};
  return {"a comparison ('=', '<>', '<', '>', '<=', '>=') is expected here, not " + Shown(c), {}};
}

Words Described(const SyntaxFault& fault, const FaultContext& c) {
  // Dispatch by error code. Most cases carry no notes of their own; the kTokenExpected,
  // kRightParenExpected and kOperatorExpected wordings have their own functions because they test
  // the tokens around the fault.
  switch (fault.error) {
    case Error::kTokenExpected: return TokenMissing(fault, c);
    case Error::kRightParenExpected: return ParenthesisNotClosed(c);
    case Error::kOperatorExpected: return NoRelation(c);
    case Error::kNumericExpressionExpected: case Error::kStringExpressionExpected:
    case Error::kBooleanExpressionExpected: case Error::kPointerExpressionExpected: return {NoOperand(fault, c), {}};
    case Error::kNumericVariableExpected: case Error::kStringVariableExpected:
    case Error::kBooleanVariableExpected: case Error::kPointerVariableExpected: return {WrongVariable(fault, c), {}};
    case Error::kNumericFunctionExpected: case Error::kStringFunctionExpected:
    case Error::kBooleanFunctionExpected: case Error::kPointerFunctionExpected: return {WrongFunction(fault, c), {}};
    case Error::kSyntaxError: return {Shown(c) + " cannot begin a statement", {}};
    case Error::kVariableExpected: return {"a variable is expected here, not " + Shown(c), {}};
    case Error::kToOrDowntoExpected: return {"TO or DOWNTO is expected here, not " + Shown(c), {}};
    case Error::kFileVariableExpected:
      // A TEXT variable on the left of ':=' is told how it gets its file name instead.
      if (c.target.assigned && c.faultWord.type == kText)
        return {"a TEXT variable takes no value with ':='", {"assign(" + std::string(c.faultToken->text) + ", name) gives it the name of its file"}};
      return {Shown(c) + " is not a TEXT variable, which a file needs", {}};
    case Error::kCannotReadType: return {"READ and READLN cannot fill " + Shown(c) + ", which holds " + TypeWords(c.faultWord.type), {}};
    case Error::kStringOrNumericExpected: return {Shown(c) + " is neither a number nor a text", {}};
    case Error::kEndVarExpected: return {Shown(c) + " names a routine and cannot name a variable", {}};
    // Errors without a wording of their own keep the run's message as the finding.
    default: return {fault.message, {}};
  }
}

}  // namespace

std::string WrittenText(const ScriptText& script, const CheckToken& token) {
  // Columns are 1-based and endColumn lies just past the token: column 5 with endColumn 9 gives
  // the 4 characters from index 4. An unknown line or unusable columns fall back to the stored
  // text.
  if (token.line < 1 || static_cast<size_t>(token.line) >= script.lines.size()) return std::string(token.text);
  const std::string& line = script.lines[static_cast<size_t>(token.line)];
  const size_t from = static_cast<size_t>(token.column - 1);
  if (from >= line.size() || token.endColumn <= token.column) return std::string(token.text);
  return line.substr(from, static_cast<size_t>(token.endColumn - token.column));
}

Words DescribeFault(const SyntaxFault& fault, const FaultContext& context) {
  Words words = Described(fault, context);
  // The run's own message is always the last note, after any note Described gave.
  words.second.push_back("the run stops here: " + fault.message);
  return words;
}

}  // namespace vortan
