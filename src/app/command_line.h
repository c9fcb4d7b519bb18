// The command line: "Vortan [e-options] input-file [e-options]". Parameters are examined in
// order; options with a single "-" or "/" and lines of option files that are not long
// options end the program with the usage screen. Long options ("--name") set up the run.
// A parameter that begins with "/" is the script's name instead when it is an absolute path
// (an existing file, or a second "/" in it), and "--" ends the options: every parameter
// after it is a file name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/long_options.h"

namespace vortan {

// Longest text handled as one parameter or one option-file line.
inline constexpr std::size_t kMaxParameterLength = 255;
// Longest script file name.
inline constexpr std::size_t kMaxFileNameLength = 80;

// What the command line asks for.
struct CommandLine {
  enum class Outcome {
    kRunScript,       // fileName names the script to run, with options in force
    kUsage,           // show the usage screen
    kParameterError,  // show the parameter-error line, then the usage screen
    kHelp,            // show the usage screen with the long options, and end without error
    kVersion,         // show the version line
  };
  Outcome outcome = Outcome::kUsage;
  std::string fileName;
  RunOptions options;
  // For kParameterError from a long option: the line that says what was wrong with it.
  std::string complaint;
};

// Examines the parameters (the program name excluded) and the option files they name.
CommandLine ReadCommandLine(const std::vector<std::string>& parameters);

// The graphics settings that the long options among the parameters ask for, without reading
// option files and without judging anything else. Graphics starts before the command line
// is read, and starts with these.
GraphicsSettings PrescanGraphicsSettings(const std::vector<std::string>& parameters);

// The script file name a plain parameter stands for: cut to 80 characters, with ".anx"
// appended when it contains no "." anywhere (and then cut to 80 again).
std::string ScriptFileName(std::string_view parameter);

}  // namespace vortan
