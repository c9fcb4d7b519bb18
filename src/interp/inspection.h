// What a debugger sees of a run stopped at a statement: the chain of routine activations,
// the variables of each and the globals, each value as the script would print it, and the
// value of an expression evaluated in a frame's scope without running anything that has
// effects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vortan {

inline constexpr int16_t kGlobalScope = -1;

struct VariableView {
  std::string name;
  int16_t type;        // the declared TypeCode
  std::string value;   // REAL in its 17-character WRITE form, texts quoted, NIL, TRUE, ...
};

// One routine activation, innermost first.
struct FrameView {
  std::string routine;
  int line;        // where it stands: the statement running, or the call it waits in
  int16_t scope;   // the scope of its locals and parameters
  std::vector<VariableView> parameters;
};

// An evaluation: the value as shown, its kind ("INTEGER" for a variable of that type, "REAL"
// for any other number, "STRING", "BOOLEAN", "POINTER"), or why it was refused.
struct ProbeOutcome {
  bool ok = false;
  std::string value;
  std::string type;
  std::string fault;
};

// A text in the quotes a script would write it in: ' unless it holds one.
std::string QuotedText(std::string_view text);
// An address in hexadecimal ("$0001F2A0"), or NIL.
std::string PointerText(uint32_t address);

}  // namespace vortan
