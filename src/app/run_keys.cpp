#include "app/run_keys.h"

#include <memory>

#include "base/console_keys.h"
#include "base/keyboard.h"
#include "screen/graphics.h"

namespace vortan {

namespace {

// Asks each time, since the window can be opened or closed while the program runs.
class RunKeyboard : public KeySource {
 public:
  bool KeyWaiting() override { return WindowIsOpen() ? WindowKeyWaiting() : console_.KeyWaiting(); }
  char ReadKey() override { return WindowIsOpen() ? WindowReadKey() : console_.ReadKey(); }
  bool TakeHeldKey() override { return !WindowIsOpen() && console_.TakeHeldKey(); }

 private:
  ConsoleKeys console_;
};

}  // namespace

void InstallRunKeyboard() { InstallKeySource(std::make_unique<RunKeyboard>()); }

}  // namespace vortan
