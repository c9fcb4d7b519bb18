#include "compile/compiled_path.h"

#include "compile/statement_nodes.h"
#include "interp/compiled_path_access.h"

namespace vortan {

namespace {
constexpr int kMostRebuilds = 8;  // after that a shape whose variables change type stays walked

bool IsVariableWord(int16_t word) { return word == kTokLocalVar || word == kTokGlobalVar; }
}  // namespace

// A build that failed is tried again a few times later: a word may name a variable only
// once its declaration has run.
bool CompiledPath::BuildDue(uint8_t& meetings) const {
  if (meetings == UINT8_MAX) return false;
  ++meetings;
  return meetings == firstRun_ || meetings == 16 || meetings == 64 || meetings == 250;
}

// A statement with no compiled form is left to the walker for good at once; one whose build
// failed, after its last try.
bool CompiledPath::StatementBuildDue(Lexeme& first) const {
  if (!HasStatementNode(first)) {
    first.statementStarts = kStatementLeftToWalker;
    return false;
  }
  static_assert(kStatementLeftToWalker == UINT8_MAX);
  return BuildDue(first.statementStarts);
}

const ExpressionTree* CompiledPath::TreeOf(const NumericShape& shape) {
  if (shape.compiled) return static_cast<const ExpressionTree*>(shape.compiled.get());
  if (!BuildDue(shape.evaluations)) return nullptr;
  shape.compiled = BuildExpressionTree(interp_, shape);
  return static_cast<const ExpressionTree*>(shape.compiled.get());
}

// When every word's class is remembered for the tables as they are now, classifying them
// again only gives back what is remembered.
bool CompiledPath::ClassesRemembered(const ExpressionTree& tree, int16_t& lastWord) const {
  const uint64_t routines = interp_.routines.Generation();
  const uint64_t variables = interp_.variables.Generation();
  const int16_t level = interp_.CallLevel;
  lastWord = 0;
  for (const GuardedWord& w : tree.words) {
    const Spelling& word = *w.word->spelling;
    if (word.routineGeneration != routines || word.isRoutine || word.variableGeneration != variables ||
        word.variableLevel != level || !IsVariableWord(word.variableToken) || word.variable.varType != w.varType)
      return false;
    lastWord = word.variableToken;
  }
  return true;
}

// The same classifications, in the same order, as the walker's evaluation of the shape makes.
// A variable whose type changed gets a tree of its own type.
bool CompiledPath::Guard(const NumericShape& shape, const ExpressionTree*& tree, int16_t& lastWord) {
  if (ClassesRemembered(*tree, lastWord)) return true;
  lastWord = 0;
  for (const GuardedWord& w : tree->words) {
    lastWord = CompiledPathAccess::ClassOf(interp_, *w.word);
    if (IsVariableWord(lastWord) && w.word->spelling->variable.varType == w.varType) continue;
    if (!IsVariableWord(lastWord) || !IsNumericType(w.word->spelling->variable.varType) || tree->rebuilds >= kMostRebuilds)
      return false;
    const int rebuilds = tree->rebuilds + 1;
    auto rebuilt = BuildExpressionTree(interp_, shape);
    if (!rebuilt) return false;
    rebuilt->rebuilds = rebuilds;
    shape.compiled = std::move(rebuilt);
    tree = static_cast<const ExpressionTree*>(shape.compiled.get());
    return Guard(shape, tree, lastWord);
  }
  return true;
}

bool CompiledPath::RunShape(const NumericShape& shape, double& result, int16_t& next) {
  const ExpressionTree* tree = TreeOf(shape);
  int16_t lastWord;
  if (!tree || !Guard(shape, tree, lastWord)) return false;
  result = tree->Evaluate();
  // What the walker's evaluation leaves: the last variable's record in the buffer, the
  // reading position after the shape, and the token after it classified.
  if (!tree->words.empty()) interp_.variables.current = tree->words.back().word->spelling->variable;
  CompiledPathAccess::MoveAfterShape(interp_, shape, lastWord);
  Lexeme& after = *shape.after;
  next = after.code == kTokUnknown ? CompiledPathAccess::Classify(interp_, after) : after.code;
  return true;
}

bool CompiledPath::RunStatement(Lexeme& first) {
  const LexemeFacts* facts = CompiledPathAccess::KnownFacts(interp_, first);
  CompiledCode* compiled = facts ? facts->compiled.get() : nullptr;
  if (!compiled) {
    if (!StatementBuildDue(first)) return false;
    auto built = BuildStatementNode(interp_, first);
    if (!built) return false;
    compiled = built.get();
    CompiledPathAccess::FactsOf(interp_, first).compiled = std::move(built);
  }
  return static_cast<StatementNode&>(*compiled).Run(*this, interp_, first);
}

}  // namespace vortan
