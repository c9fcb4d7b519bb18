// A FOR or WHILE loop whose body is plain (plain_region.h) runs compiled from its closing
// keyword on: the walker has opened the loop and run its body at least once, so its header,
// shapes and first uses have happened exactly as without the compiled path; at ENDFOR or WEND
// the rest of the loop runs as a region, and the walker goes on after the loop.
#pragma once

#include <memory>

#include "compile/statement_nodes.h"

namespace vortan {

// The node of a loop's closing keyword (ENDFOR or WEND).
std::unique_ptr<StatementNode> MakeLoopEntry(const Lexeme& closer);

}  // namespace vortan
