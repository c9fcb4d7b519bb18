/*
 * Looks for the debugger long options among the parameters, searching only before the first "--",
 * since every parameter after it is a file name, and strips "--debug" to give the command line of
 * the run being debugged.
 */
#include "app/debug_mode.h"

#include <algorithm>

namespace vortan {

namespace {
constexpr const char* kDebugAdapterOption = "--dap";
constexpr const char* kTerminalDebugOption = "--debug";

bool Has(const std::vector<std::string>& parameters, const char* option) {
  // After "--" every parameter is a file name.
  const auto end = std::find(parameters.begin(), parameters.end(), "--");
  // Example: {"a.anx", "--", "--dap"} finds "--" at index 1, so only "a.anx" is searched and the
  // answer is false.
  return std::find(parameters.begin(), end, option) != end;
}
}  // namespace

bool IsDebugAdapterRequest(const std::vector<std::string>& parameters) { return Has(parameters, kDebugAdapterOption); }

bool IsTerminalDebugRequest(const std::vector<std::string>& parameters) {
  return Has(parameters, kTerminalDebugOption);
}

std::vector<std::string> WithoutDebugOption(const std::vector<std::string>& parameters) {
  std::vector<std::string> rest;
  bool removed = false;
  for (const std::string& p : parameters) {
    // Only the first "--debug" is dropped, wherever it stands; any later one stays in the result.
    if (!removed && p == kTerminalDebugOption) {
      removed = true;
      continue;
    }
    rest.push_back(p);
  }
  return rest;
}

}  // namespace vortan
