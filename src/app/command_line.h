// The command line: "Vortan [e-options] input-file [e-options]". Parameters are examined in
// order; options and lines of option files end the program with the usage screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vortan {

// Longest text handled as one parameter or one option-file line.
inline constexpr std::size_t kMaxParameterLength = 255;
// Longest script file name.
inline constexpr std::size_t kMaxFileNameLength = 80;

// What the command line asks for.
struct CommandLine {
  enum class Outcome {
    kRunScript,       // fileName names the script to run
    kUsage,           // show the usage screen
    kParameterError,  // show the parameter-error line, then the usage screen
  };
  Outcome outcome = Outcome::kUsage;
  std::string fileName;
};

// Examines the parameters (the program name excluded) and the option files they name.
CommandLine ReadCommandLine(const std::vector<std::string>& parameters);

// The script file name a plain parameter stands for: cut to 80 characters, with ".anx"
// appended when it contains no "." anywhere (and then cut to 80 again).
std::string ScriptFileName(std::string_view parameter);

}  // namespace vortan
