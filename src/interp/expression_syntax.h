// The expression grammar written once, apart from the evaluators: it reads an expression of
// a given kind from any source of tokens and gives its tree, every node at its place, or the
// fault the run raises there. Words name variables or routines, and the grammar depends on
// which: the reader asks a classifier, and stops without a verdict at a word nobody can tell.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interp/error_codes.h"

namespace vortan {

struct SyntaxToken {
  int16_t code = 0;       // a token code; kTokEnd where the tokens run out
  std::string_view text;  // a word upper-cased, a literal's characters
  int line = 0;
  int column = 0;
};

// Where the tokens come from: the next token, not yet read, and a step past it.
class SyntaxCursor {
 public:
  virtual ~SyntaxCursor() = default;
  virtual SyntaxToken Peek() = 0;
  virtual void Advance() = 0;
};

// How a call reads one argument.
enum class ArgumentForm : uint8_t {
  kValue,            // an expression of the parameter's type
  kVariable,         // by reference: a variable of exactly the parameter's type
  kFileVariable,     // a TEXT variable (reset, rewrite, append, close, eof)
  kFileToName,       // a TEXT variable, then its file name after an optional "," (assign)
  kNumberVariable,   // a number variable, then an optional amount (inc, dec)
};

struct ParameterShape {
  int16_t type = 0;  // a TypeCode
  ArgumentForm form = ArgumentForm::kValue;
};

enum class WordRole : uint8_t {
  kVariable,  // a variable of `type`
  kRoutine,   // a routine whose result is `type` (0 for none), taking `params`
  kNothing,   // a word that names nothing
  kUnknown,   // nobody can tell: the reader stops without a verdict
};

struct WordMeaning {
  WordRole role = WordRole::kUnknown;
  int16_t type = 0;
  std::vector<ParameterShape> params;
};

using WordClassifier = std::function<WordMeaning(const SyntaxToken& word)>;

// The four kinds of value an expression may have.
enum class ExpressionKind : uint8_t { kNumber, kText, kBoolean, kPointer };

enum class NodeForm : uint8_t {
  kLiteral,   // a number or text literal, TRUE, FALSE or NIL (op holds its token code)
  kVariable,  // text: the name
  kIndex,     // a STRING variable's character: operands the variable and the index
  kCall,      // text: the name; operands the arguments that are expressions
  kSign,      // op "+" or "-"; one operand
  kNot,       // one operand
  kBinary,    // op an arithmetic or boolean operator, "+" of texts, or a comparison
};

struct SyntaxNode {
  NodeForm form = NodeForm::kLiteral;
  ExpressionKind kind = ExpressionKind::kNumber;  // the kind of value it gives
  int16_t op = 0;
  std::string text;
  int line = 0;
  int column = 0;
  std::vector<SyntaxNode> operands;
};

struct SyntaxFault {
  Error error = Error::kSyntaxError;
  std::string extra;  // the expected token of error 22
  int line = 0;       // where the token at fault begins
  int column = 0;
  std::string message;  // the run's message
};

// One expression read: its tree, or its fault, or neither when a word could not be told.
// After a tree, the cursor stands on the first token after the expression.
struct ExpressionReading {
  std::optional<SyntaxNode> tree;
  std::optional<SyntaxFault> fault;
  std::optional<SyntaxToken> unknownWord;  // the word the reader stopped at
};

ExpressionReading ReadExpression(ExpressionKind kind, SyntaxCursor& cursor, const WordClassifier& classify);

// A call's arguments as a statement makes it, with the routine's name just read.
ExpressionReading ReadCallArguments(const SyntaxToken& name, const WordMeaning& routine, SyntaxCursor& cursor,
                                    const WordClassifier& classify);

// The kind the next token announces where a value of any kind may stand (a WRITE item, a
// SWITCH selector): numbers first, then texts; nothing when it announces neither, or when
// its word could not be told (then unknown is set).
std::optional<ExpressionKind> KindAhead(SyntaxCursor& cursor, const WordClassifier& classify, bool& unknown);

// The TypeCode a type keyword's token names (TEXT included); kNone for any other token.
int16_t TypeOfKeyword(int16_t token);

// The kind of value a TypeCode holds; nothing for TEXT (a file) and for no type.
std::optional<ExpressionKind> ExpressionKindOfType(int16_t type);

// Runs a reading; false when the reader stopped (at a fault or at a word it cannot tell).
bool CatchReadingStop(const std::function<void()>& reading);

// A tree written compactly, each node followed by "@LINE:COLUMN": for tests and tools.
std::string PrintSyntax(const SyntaxNode& node);

}  // namespace vortan
