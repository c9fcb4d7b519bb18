// The keyboard commands: keyPressed (a key is waiting) and readKey (the next key, waiting
// for one). Where the keys come from is the installed key source's business; a run without
// one has no keyboard, as standard input at its end.
#include "base/keyboard.h"
#include "builtins/libraries.h"

namespace vortan {

namespace {

void KeyPressed() {
  KeySource* keys = InstalledKeySource();
  ReturnBoolean(keys != nullptr && keys->KeyWaiting());
}

void ReadKey() {
  KeySource* keys = InstalledKeySource();
  ResultArea.ch = keys != nullptr ? keys->ReadKey() : kExtendedKeyPrefix;
  Succeed();
}

}  // namespace

std::span<const CommandSpec> KeyCommands() {
  static const std::vector<CommandSpec> table = {
      {"keyPressed", kBoolean, KeyPressed, {}},
      {"readKey", kChar, ReadKey, {}},
  };
  return table;
}

}  // namespace vortan
