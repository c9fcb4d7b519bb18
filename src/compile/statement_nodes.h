// Statements with a compiled form. A node runs the whole statement and leaves the interpreter
// as the walker's reading of it would; its first check (does the first word still name what
// it named when the node was built?) is the only thing it does before it may decline.
#pragma once

#include <memory>

#include "interp/accelerator.h"
#include "interp/interpreter.h"

namespace vortan {

class CompiledPath;

class StatementNode : public CompiledCode {
 public:
  // False (with nothing changed but the walker's own look-ups) when the walker must run it.
  virtual bool Run(CompiledPath& path, ScriptInterpreter& interp, Lexeme& first) = 0;
};

// Whether statements that start with this token can have a compiled form: so far, the
// assignment (to a variable of any type but TEXT) and IF.
bool HasStatementNode(const Lexeme& first);

// The node of the statement that starts with this token, or none when it has no compiled form
// (yet).
std::unique_ptr<StatementNode> BuildStatementNode(ScriptInterpreter& interp, Lexeme& first);

}  // namespace vortan
