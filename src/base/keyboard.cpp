/*
 * Holds the installed keyboard in a function-local static, created at first use; installing again
 * destroys the source it replaces.
 */
#include "base/keyboard.h"

#include <utility>

namespace vortan {

namespace {
std::unique_ptr<KeySource>& Installed() {
  static std::unique_ptr<KeySource> source;
  return source;
}
}  // namespace

void InstallKeySource(std::unique_ptr<KeySource> source) { Installed() = std::move(source); }

KeySource* InstalledKeySource() { return Installed().get(); }

}  // namespace vortan
