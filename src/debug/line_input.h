// Command lines typed at the terminal debugger: with line editing and history (GNU readline)
// when standard input is a terminal and the program was built with it, plain lines otherwise.
// The prompt goes to standard error, like everything the debugger says.
#pragma once

#include <optional>
#include <string>

namespace vortan {

class LineInput {
 public:
  explicit LineInput(std::string prompt);
  // The next line without its line end; none at the end of the input.
  std::optional<std::string> Next();

 private:
  std::string prompt_;
  bool editing_ = false;
};

}  // namespace vortan
