#include "compile/statement_nodes.h"

#include "compile/compiled_path.h"
#include "compile/loop_entry.h"
#include "interp/compiled_path_access.h"

namespace vortan {

namespace {

bool IsVariableWord(int16_t word) { return word == kTokLocalVar || word == kTokGlobalVar; }

// variable ":=" expression [";"], as RunAssignment reads it. A numeric value whose shape is
// known is evaluated by its tree and stored here; any other value is read by the walker's
// evaluators from the token after ":=".
class AssignmentNode : public StatementNode {
 public:
  AssignmentNode(int16_t type, Lexeme& assign, const Lexeme* value) : type_(type), assign_(assign), value_(value) {}

  bool Run(CompiledPath& path, ScriptInterpreter& interp, Lexeme& first) override {
    using A = CompiledPathAccess;
    const int16_t word = A::ClassOf(interp, first);
    if (!IsVariableWord(word) || first.spelling->variable.varType != type_) return false;
    A::AdvancePast(interp, first);
    A::SetToken(interp, word);
    interp.variables.current = first.spelling->variable;
    A::MarkStatementStart(interp, first);
    const VarRef target = A::CurrentVariable(interp);
    A::AdvancePast(interp, assign_);
    A::SetToken(interp, kTokAssign);
    int16_t next;
    double value;
    // Only a shape the walker has read already: reading one classifies words.
    const NumericShape* shape = value_ ? A::KnownShape(interp, *value_, false) : nullptr;
    if (shape && path.RunShape(*shape, value, next)) {
      StoreNumber(type_, A::FindStorage(interp, target), value);
    } else {
      next = A::AssignValue(interp, target);
    }
    if (next == kTokSemicolon) interp.NextToken();
    return true;
  }

 private:
  int16_t type_;
  Lexeme& assign_;
  const Lexeme* value_;  // the first token of a numeric value
};

std::unique_ptr<StatementNode> BuildAssignment(ScriptInterpreter& interp, Lexeme& first) {
  using A = CompiledPathAccess;
  const int16_t word = A::ClassOf(interp, first);
  if (!IsVariableWord(word) || first.spelling->variable.varType == kText) return nullptr;
  Lexeme* assign = A::LexemeAt(interp, first.endLine, first.endPos);
  if (!assign || assign->code != kTokAssign) return nullptr;
  const int16_t type = first.spelling->variable.varType;
  const Lexeme* value = IsNumericType(type) ? A::LexemeAt(interp, assign->endLine, assign->endPos) : nullptr;
  return std::make_unique<AssignmentNode>(type, *assign, value);
}

// IF condition [THEN] [BEGIN] ...: a condition whose shape is known is evaluated by its tree;
// the branches are run and passed over by the walker.
class IfNode : public StatementNode {
 public:
  explicit IfNode(const Lexeme* condition) : condition_(condition) {}

  bool Run(CompiledPath& path, ScriptInterpreter& interp, Lexeme& first) override {
    using A = CompiledPathAccess;
    A::AdvancePast(interp, first);
    A::SetToken(interp, kTokIf);
    A::MarkStatementStart(interp, first);
    const NumericShape* shape = condition_ ? A::KnownShape(interp, *condition_, true) : nullptr;
    double value;
    int16_t next;
    const bool holds = shape && path.RunShape(*shape, value, next) ? value != 0 : interp.EvalBoolean();
    A::RunIfBranches(interp, holds);
    return true;
  }

 private:
  const Lexeme* condition_;  // the first token of the condition
};

}  // namespace

bool HasStatementNode(const Lexeme& first) {
  return first.code == kTokUnknown || first.code == kTokIf || first.code == kTokEndfor || first.code == kTokWend;
}

std::unique_ptr<StatementNode> BuildStatementNode(ScriptInterpreter& interp, Lexeme& first) {
  if (first.code == kTokUnknown) return BuildAssignment(interp, first);
  if (first.code == kTokEndfor || first.code == kTokWend) return MakeLoopEntry(first);
  if (first.code == kTokIf) {
    return std::make_unique<IfNode>(CompiledPathAccess::LexemeAt(interp, first.endLine, first.endPos));
  }
  return nullptr;
}

}  // namespace vortan
