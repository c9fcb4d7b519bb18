// Long options, GNU style, in the "--" space: "--name", "--name=VALUE" and, on the command
// line, "--name VALUE" (in an option file the value follows on the same line). An option
// whose value may be left out ("--sandbox") takes one on the command line only as
// "--name=VALUE", so that it never swallows the script's name. Options with a single "-" or
// "/" keep their old meaning.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screen/graphics.h"

namespace vortan {

// Bounds of the option values.
inline constexpr int kLargestScreenSide = 32767;  // screen coordinates are 16-bit
inline constexpr int kLargestScale = 16;
inline constexpr int kLargestFps = 1000;

// What the long options set for a run.
struct RunOptions {
  GraphicsSettings graphics;
  std::string snapshotFile;  // empty: no snapshot; as given, for messages
  std::string recordFile;    // empty: no recording; as given, for messages
  // Where they are written: a relative name made absolute from the directory the program
  // started in (AnchorPictureFiles), so that a script's chdir does not move the pictures.
  std::string snapshotPath;
  std::string recordPath;
  bool waitForKey = true;
  bool warnings = true;           // what a check finds in the script, on standard error first
  bool strict = false;            // what the check finds is an error, and the script does not run
  bool traceStatements = false;   // each statement run is shown on standard error
  bool sandbox = false;           // keep the script's file work inside one directory
  std::string sandboxDirectory;  // that directory; empty: the script's folder
  bool watch = false;             // run again whenever the script or its objects change
};

enum class LongOptionResult {
  kApplied,  // the run goes on with the option in force
  kHelp,     // show the help screen
  kVersion,  // show the version line
  kInvalid,  // unknown name, or a value that is missing, unexpected or not acceptable
};

// A long option without its "--": its name, and its value when one was written with it.
struct LongOptionText {
  std::string_view name;
  std::optional<std::string_view> value;
};

bool IsLongOption(std::string_view parameter);

// "name" or "name=VALUE", as on the command line.
LongOptionText SplitAtEquals(std::string_view text);

// An option-file line: "name", "name=VALUE" or "name VALUE"; blanks at the end of the line
// belong to neither.
LongOptionText SplitOptionLine(std::string_view text);

// Whether the named option needs a value (false for unknown names and for options whose
// value may be left out).
bool TakesValue(std::string_view name);

// Sets what the option stands for. An invalid option leaves options unchanged.
LongOptionResult ApplyLongOption(RunOptions& options, std::string_view name,
                                 std::optional<std::string_view> value);

// For an option ApplyLongOption found invalid: one line for the user that names the option
// and what was wrong, such as "unknown option --sise" or
// "--size: expected WIDTHxHEIGHT, got '100'".
std::string LongOptionProblem(std::string_view name, std::optional<std::string_view> value);

}  // namespace vortan
