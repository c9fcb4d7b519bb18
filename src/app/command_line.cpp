#include "app/command_line.h"

#include <algorithm>
#include <optional>

#include "interp/textfile.h"

namespace vortan {

namespace {

using Outcome = CommandLine::Outcome;

std::string_view Cut(std::string_view text, std::size_t limit) {
  return text.substr(0, std::min(limit, text.size()));
}

bool IsOption(std::string_view parameter) {
  return !parameter.empty() && (parameter[0] == '-' || parameter[0] == '/');
}

bool IsOptionFile(std::string_view parameter) {
  return !parameter.empty() && parameter[0] == '@';
}

// No option is defined in this version, so every option ends the program; the character after
// the first one only decides whether the user asked for help ("h") or made a mistake. The
// text from the third character on would be the option's value and is not looked at.
// An option with nothing after its first character (a lone "-" or an empty line in an option
// file) names no option at all, so it counts as a mistake. Option-file lines that begin with
// "--" are set aside for long options; none is defined yet, so they are mistakes as well.
Outcome HandleOption(std::string_view option) {
  option = Cut(option, kMaxParameterLength);
  if (option.size() >= 2 && (option[1] == 'h' || option[1] == 'H')) return Outcome::kUsage;
  return Outcome::kParameterError;
}

// Every line of an option file is an option and every option ends the program, so the first
// line decides; a file without lines changes nothing. An empty name reads standard input.
std::optional<Outcome> ReadOptionFile(std::string_view name) {
  TextFile file;
  file.Assign(name);
  if (file.Reset() != kIoOk) return Outcome::kUsage;
  std::optional<Outcome> outcome;
  if (!file.Eof()) outcome = HandleOption(file.ReadLineRest());
  file.Close();
  return outcome;
}

CommandLine EndWith(Outcome outcome) { return CommandLine{outcome, {}}; }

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
  for (const std::string& whole : parameters) {
    std::string_view parameter = Cut(whole, kMaxParameterLength);
    if (IsOption(parameter)) return EndWith(HandleOption(parameter));
    if (IsOptionFile(parameter)) {
      if (auto outcome = ReadOptionFile(parameter.substr(1))) return EndWith(*outcome);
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

}  // namespace vortan
