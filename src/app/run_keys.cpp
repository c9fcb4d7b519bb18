#include "app/run_keys.h"

#include <memory>

#include "base/console_keys.h"
#include "base/keyboard.h"
#include "base/terminal_mode.h"
#include "screen/graphics.h"

namespace vortan {

namespace {

// Asks each time, since the window can be opened or closed while the program runs. A script
// that reads keys from a terminal has someone at it: its frames are paced even off-screen,
// so that keys steer an animation at its speed (over ssh, say) rather than after its end.
class RunKeyboard : public KeySource {
 public:
  bool KeyWaiting() override {
    if (WindowIsOpen()) return WindowKeyWaiting();
    const bool waiting = console_.KeyWaiting();
    PaceForTerminal();
    return waiting;
  }
  char ReadKey() override {
    if (WindowIsOpen()) return WindowReadKey();
    const char key = console_.ReadKey();
    PaceForTerminal();
    return key;
  }
  bool TakeHeldKey() override { return !WindowIsOpen() && console_.TakeHeldKey(); }

 private:
  static void PaceForTerminal() {
    if (TerminalIsRaw()) PaceFramesOffscreen();
  }

  ConsoleKeys console_;
};

}  // namespace

void InstallRunKeyboard() { InstallKeySource(std::make_unique<RunKeyboard>()); }

}  // namespace vortan
