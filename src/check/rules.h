// The checks, each adding its findings to the list.
#pragma once

#include <vector>

#include "base/diagnostic.h"
#include "check/catalogue.h"
#include "check/declarations.h"
#include "check/script_text.h"

namespace vortan {

struct CheckInput {
  const ScriptText& script;
  const Catalogue& catalogue;
  const Declarations& declarations;
};

// Routines defined twice, and a script without MAIN.
void CheckRoutines(const CheckInput& input, std::vector<Diagnostic>& findings);
// A block from the line of its opening keyword to the line of its closing one.
struct BlockSpan {
  int firstLine = 0;
  int lastLine = 0;
};

// Blocks left open and closing keywords without their opening one, routine by routine; the
// blocks that are closed go to spans, when given, in the order they close.
void CheckBlocks(const CheckInput& input, std::vector<Diagnostic>& findings,
                 std::vector<BlockSpan>* spans = nullptr);
// Words that are neither keywords, routines nor variables the place can see.
void CheckNames(const CheckInput& input, std::vector<Diagnostic>& findings);
// Statements that certainly fail, every statement of every routine read with the run's
// grammar: "=" where ":=" assigns, ":=" in a condition, a value of the wrong kind, an operand
// or a closing parenthesis missing, a procedure used as a value, a token that cannot begin a
// statement.
void CheckStatements(const CheckInput& input, std::vector<Diagnostic>& findings);
// Calls with the wrong number of arguments, and object files named in load3dObject that
// are not there.
void CheckCalls(const CheckInput& input, std::vector<Diagnostic>& findings);

}  // namespace vortan
