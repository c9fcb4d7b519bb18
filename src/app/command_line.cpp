#include "app/command_line.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <sys/stat.h>

#include "base/textfile.h"

namespace vortan {

namespace {

using Outcome = CommandLine::Outcome;

std::string_view Cut(std::string_view text, std::size_t limit = kMaxParameterLength) {
  return text.substr(0, std::min(limit, text.size()));
}

bool StartsLikeOption(std::string_view parameter) {
  return !parameter.empty() && (parameter[0] == '-' || parameter[0] == '/');
}

bool IsExistingFile(const std::string& name) {
  struct stat status {};
  return stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// On the command line a parameter that begins with "/" may also be an absolute path: it is
// the script's name when it has a second "/" ("/home/me/demo") or names an existing file,
// as given or with the default extension, so that "/h" and "/x" stay the options they
// always were.
bool IsAbsolutePath(const std::string& parameter) {
  if (parameter.empty() || parameter[0] != '/') return false;
  if (parameter.find('/', 1) != std::string::npos) return true;
  return IsExistingFile(parameter) || IsExistingFile(ScriptFileName(parameter));
}

bool IsOptionParameter(std::string_view parameter) {
  return StartsLikeOption(parameter) && !IsAbsolutePath(std::string(parameter));
}

// Ends the options: every parameter after it is a file name.
bool IsEndOfOptions(std::string_view parameter) { return parameter == "--"; }

bool IsOptionFile(std::string_view parameter) {
  return !parameter.empty() && parameter[0] == '@';
}

// No short option is defined in this version, so every one ends the program; the character
// after the first one only decides whether the user asked for help ("h") or made a mistake.
// The text from the third character on would be the option's value and is not looked at.
// An option with nothing after its first character (a lone "-" or an empty line in an option
// file) names no option at all, so it counts as a mistake.
Outcome HandleOption(std::string_view option) {
  option = Cut(option);
  if (option.size() >= 2 && (option[1] == 'h' || option[1] == 'H')) return Outcome::kUsage;
  return Outcome::kParameterError;
}

// How a parameter or an option-file line ends the program, with what to tell the user.
struct Ending {
  Outcome outcome;
  std::string complaint;
};

// The end a long option makes of the program, if any; an invalid one says what was wrong.
std::optional<Ending> ApplyLong(RunOptions& options, const LongOptionText& option) {
  switch (ApplyLongOption(options, option.name, option.value)) {
    case LongOptionResult::kApplied:
      return std::nullopt;
    case LongOptionResult::kHelp:
      return Ending{Outcome::kHelp, {}};
    case LongOptionResult::kVersion:
      return Ending{Outcome::kVersion, {}};
    case LongOptionResult::kInvalid:
      break;
  }
  return Ending{Outcome::kParameterError, LongOptionProblem(option.name, option.value)};
}

// The usage screen alone does not say what was wrong with "-v" or "/x": standard error does.
Ending ShortOption(std::string_view option) {
  const Outcome outcome = HandleOption(option);
  if (outcome != Outcome::kParameterError) return Ending{outcome, {}};
  return Ending{outcome, "'" + std::string(Cut(option)) +
                             "' is not an option: options are long, such as --version (--help lists them)"};
}

// The long option at parameters[at]; one that needs a value and has none written with it
// takes the next parameter, whatever it looks like, and `at` moves past it.
std::optional<Ending> ReadLongParameter(const std::vector<std::string>& parameters,
                                        std::size_t& at, RunOptions& options) {
  LongOptionText option = SplitAtEquals(Cut(parameters[at]).substr(2));
  if (!option.value && TakesValue(option.name) && at + 1 < parameters.size()) {
    option.value = Cut(parameters[++at]);
  }
  return ApplyLong(options, option);
}

std::optional<Ending> HandleOptionLine(std::string_view line, RunOptions& options) {
  line = Cut(line);
  if (!IsLongOption(line)) return ShortOption(line);
  return ApplyLong(options, SplitOptionLine(line.substr(2)));
}

// Lines are handled in order until one ends the program; a file without lines, or with
// long options only, lets reading go on. An empty name reads standard input.
std::optional<Ending> ReadOptionFile(std::string_view name, RunOptions& options) {
  TextFile file;
  file.Assign(name);
  if (file.Reset() != kIoOk) return Ending{Outcome::kUsage, {}};
  std::optional<Ending> ending;
  while (!ending && !file.Eof()) {
    const std::string line = file.ReadLineRest();
    file.SkipLine();
    ending = HandleOptionLine(line, options);
  }
  file.Close();
  return ending;
}

CommandLine EndWith(Ending ending) {
  CommandLine result;
  result.outcome = ending.outcome;
  result.complaint = std::move(ending.complaint);
  return result;
}

// What a parameter before "--" does to the run, if it ends it.
std::optional<Ending> ReadOptionParameter(const std::vector<std::string>& parameters,
                                          std::size_t& at, RunOptions& options) {
  const std::string_view parameter = Cut(parameters[at]);
  if (IsLongOption(parameter)) return ReadLongParameter(parameters, at, options);
  if (IsOptionParameter(parameter)) return ShortOption(parameter);
  return ReadOptionFile(parameter.substr(1), options);
}

bool IsOptionOrFile(std::string_view parameter) {
  return IsLongOption(parameter) || IsOptionParameter(parameter) || IsOptionFile(parameter);
}

// A recording is made for later: --fps sets its frame rate and does not hold the run back
// (a script that reads keys from a terminal is still paced, since someone is there).
void SettlePacing(RunOptions& options) {
  if (!options.recordFile.empty()) options.graphics.paceOffscreen = false;
}

}  // namespace

std::string ScriptFileName(std::string_view parameter) {
  std::string name(Cut(parameter, kMaxFileNameLength));
  // A dot anywhere counts, even one in a directory part such as "..\scripts\demo".
  if (name.find('.') == std::string::npos) {
    name += ".anx";
    name.resize(std::min(name.size(), kMaxFileNameLength));
  }
  return name;
}

CommandLine ReadCommandLine(const std::vector<std::string>& parameters) {
  CommandLine result;
  bool fileNameSeen = false;
  bool optionsEnded = false;
  for (std::size_t at = 0; at < parameters.size(); ++at) {
    std::string_view parameter = Cut(parameters[at]);
    if (!optionsEnded && IsEndOfOptions(parameter)) {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && IsOptionOrFile(parameter)) {
      if (auto ending = ReadOptionParameter(parameters, at, result.options)) {
        return EndWith(*ending);
      }
      continue;
    }
    if (fileNameSeen) return EndWith(Ending{Outcome::kUsage, {}});
    result.fileName = ScriptFileName(parameter);
    fileNameSeen = true;
  }
  if (!fileNameSeen) return EndWith(Ending{Outcome::kUsage, {}});
  SettlePacing(result.options);
  result.outcome = Outcome::kRunScript;
  return result;
}

GraphicsSettings PrescanGraphicsSettings(const std::vector<std::string>& parameters) {
  RunOptions options;
  for (std::size_t at = 0; at < parameters.size(); ++at) {
    const std::string_view parameter = Cut(parameters[at]);
    if (IsEndOfOptions(parameter)) break;
    if (IsLongOption(parameter)) ReadLongParameter(parameters, at, options);
  }
  SettlePacing(options);
  return options.graphics;
}

}  // namespace vortan
