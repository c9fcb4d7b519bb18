#include "app/format_mode.h"

#include <algorithm>
#include <cstdio>

#include "app/command_line.h"
#include "app/long_options.h"
#include "app/usage.h"
#include "format/formatter.h"
#include "format/script_file.h"

namespace vortan {

namespace {

constexpr const char* kFormatOption = "--format";
constexpr const char* kCheckOption = "--check";
constexpr int kSettledExitCode = 0;
constexpr int kUnsettledExitCode = 1;

bool HasParameter(const std::vector<std::string>& parameters, const char* wanted) {
  return std::find(parameters.begin(), parameters.end(), wanted) != parameters.end();
}

void Complain(const std::string& fileName, const std::string& what) {
  std::fprintf(stderr, "vortan: %s%s\n", fileName.c_str(), what.c_str());
}

// Whether the script is (or now is) laid out; every other outcome is told on standard error.
bool FormatOne(const std::string& fileName, bool checkOnly) {
  std::string original, reason;
  if (!ReadWholeFile(fileName, original, reason)) {
    std::fprintf(stderr, "vortan: cannot read %s: %s\n", fileName.c_str(), reason.c_str());
    return false;
  }
  const FormatResult result = FormatScript(original);
  if (!result.Followed()) {
    Complain(fileName, ":" + std::to_string(result.problemLine) + ": cannot follow the blocks: " +
                           result.problem + "; the file is left as it is");
    return false;
  }
  if (result.text == original) return true;
  if (checkOnly) {
    Complain(fileName, " would be reformatted");
    return false;
  }
  if (!ReplaceFile(fileName, result.text, reason)) {
    std::fprintf(stderr, "vortan: cannot write %s: %s\n", fileName.c_str(), reason.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool IsFormatRequest(const std::vector<std::string>& parameters) {
  return HasParameter(parameters, kFormatOption);
}

// Script names are taken as a run takes them: ".anx" is added to a name without a dot.
// Other long options mean nothing here and are passed over.
int FormatScripts(const std::vector<std::string>& parameters) {
  const bool checkOnly = HasParameter(parameters, kCheckOption);
  bool settled = true;
  bool anyScript = false;
  for (const std::string& parameter : parameters) {
    if (IsLongOption(parameter)) continue;
    anyScript = true;
    if (!FormatOne(ScriptFileName(parameter), checkOnly)) settled = false;
  }
  if (!anyScript) ShowUsage(true);
  return settled ? kSettledExitCode : kUnsettledExitCode;
}

}  // namespace vortan
