#include "app/command_line.h"

#include <algorithm>
#include <optional>

#include "base/textfile.h"

namespace vortan {

namespace {

using Outcome = CommandLine::Outcome;

std::string_view Cut(std::string_view text, std::size_t limit = kMaxParameterLength) {
  return text.substr(0, std::min(limit, text.size()));
}

bool IsOption(std::string_view parameter) {
  return !parameter.empty() && (parameter[0] == '-' || parameter[0] == '/');
}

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

// The end a long option makes of the program, if any.
std::optional<Outcome> EndingOf(LongOptionResult result) {
  switch (result) {
    case LongOptionResult::kApplied:
      return std::nullopt;
    case LongOptionResult::kHelp:
      return Outcome::kHelp;
    case LongOptionResult::kVersion:
      return Outcome::kVersion;
    case LongOptionResult::kInvalid:
      break;
  }
  return Outcome::kParameterError;
}

// The long option at parameters[at]; one that needs a value and has none written with it
// takes the next parameter, whatever it looks like, and `at` moves past it.
std::optional<Outcome> ReadLongParameter(const std::vector<std::string>& parameters,
                                         std::size_t& at, RunOptions& options) {
  LongOptionText option = SplitAtEquals(Cut(parameters[at]).substr(2));
  if (!option.value && TakesValue(option.name) && at + 1 < parameters.size()) {
    option.value = Cut(parameters[++at]);
  }
  return EndingOf(ApplyLongOption(options, option.name, option.value));
}

std::optional<Outcome> HandleOptionLine(std::string_view line, RunOptions& options) {
  line = Cut(line);
  if (!IsLongOption(line)) return HandleOption(line);
  const LongOptionText option = SplitOptionLine(line.substr(2));
  return EndingOf(ApplyLongOption(options, option.name, option.value));
}

// Lines are handled in order until one ends the program; a file without lines, or with
// long options only, lets reading go on. An empty name reads standard input.
std::optional<Outcome> ReadOptionFile(std::string_view name, RunOptions& options) {
  TextFile file;
  file.Assign(name);
  if (file.Reset() != kIoOk) return Outcome::kUsage;
  std::optional<Outcome> outcome;
  while (!outcome && !file.Eof()) {
    const std::string line = file.ReadLineRest();
    file.SkipLine();
    outcome = HandleOptionLine(line, options);
  }
  file.Close();
  return outcome;
}

CommandLine EndWith(Outcome outcome) { return CommandLine{outcome, {}, {}}; }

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
  for (std::size_t at = 0; at < parameters.size(); ++at) {
    std::string_view parameter = Cut(parameters[at]);
    if (IsLongOption(parameter)) {
      if (auto outcome = ReadLongParameter(parameters, at, result.options)) return EndWith(*outcome);
      continue;
    }
    if (IsOption(parameter)) return EndWith(HandleOption(parameter));
    if (IsOptionFile(parameter)) {
      if (auto outcome = ReadOptionFile(parameter.substr(1), result.options)) {
        return EndWith(*outcome);
      }
      continue;
    }
    if (fileNameSeen) return EndWith(Outcome::kUsage);
    result.fileName = ScriptFileName(parameter);
    fileNameSeen = true;
  }
  if (!fileNameSeen) return EndWith(Outcome::kUsage);
  result.outcome = Outcome::kRunScript;
  return result;
}

GraphicsSettings PrescanGraphicsSettings(const std::vector<std::string>& parameters) {
  RunOptions options;
  for (std::size_t at = 0; at < parameters.size(); ++at) {
    if (IsLongOption(Cut(parameters[at]))) ReadLongParameter(parameters, at, options);
  }
  return options.graphics;
}

}  // namespace vortan
