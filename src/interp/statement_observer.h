// Something that follows a run statement by statement: the trace of --trace, or a debugger.
// While one is installed every statement is read by the token walker, so that each one is
// seen at its start.
#pragma once

#include <string_view>

namespace vortan {

class ScriptInterpreter;

class StatementObserver {
 public:
  virtual ~StatementObserver() = default;
  // A statement starts: its first token has been read and LineNo is its line.
  virtual void AtStatement(ScriptInterpreter& interp) = 0;
  // The run is about to end with a report (an interpreter error or a run-time error). Nothing
  // has been printed yet and the frames are as they were when the fault was found.
  virtual void AtFault(ScriptInterpreter& interp, std::string_view message) = 0;
};

}  // namespace vortan
