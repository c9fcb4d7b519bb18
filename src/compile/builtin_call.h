// Calls of built-in functions from compiled code. The walker reads such a call the long way:
// it opens an argument list, evaluates each argument by its parameter's type into zeroed
// scratch storage, calls the command and raises 'function failed' when the command says so.
// A compiled call does the same steps in the same order, with its own scratch storage; it is
// made only for commands that read nothing but their arguments and take them all by value.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "command/contract.h"
#include "compile/plain_region.h"

namespace vortan {

class BuiltinCall : public CompiledCall, public CompiledTextCall {
 public:
  struct Argument {
    int16_t type;
    const ExprNode* number = nullptr;      // a numeric parameter's value
    const TextExpression* text = nullptr;  // a STRING parameter's value
    int line = 0, pos = 0;                 // where the walker starts to look for it
  };

  BuiltinCall(ScriptInterpreter& interp, RegionState& state, const RoutineRecord& routine)
      : interp_(interp), state_(state), routine_(routine) {}

  double Invoke() override;
  void AppendResult(std::string& out) override;

  std::vector<Argument> args;
  // The reading position after the last argument, and the token that ends there: where the
  // walker stands when the command fails.
  int endLine = 0, endPos = 0;
  Lexeme* last = nullptr;

 private:
  void Call();
  void EvaluateArgument(size_t i);
  void CallCommand(RegionRun& run);

  ScriptInterpreter& interp_;
  RegionState& state_;
  const RoutineRecord routine_;
  ArgumentList list_;
  struct alignas(8) Storage {
    unsigned char bytes[256];
  };
  std::array<Storage, kMaxArgs> scratch_;
};

// A comparison of two texts, byte by byte as unsigned characters: 1 when it holds, else 0.
class TextComparison : public CompiledCall {
 public:
  TextComparison(int16_t relation, const TextExpression& left, const TextExpression& right)
      : relation_(relation), left_(left), right_(right) {}
  double Invoke() override;

 private:
  int16_t relation_;
  const TextExpression& left_;
  const TextExpression& right_;
};

}  // namespace vortan
