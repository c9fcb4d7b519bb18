// The keyboard of a run: the window's while one is open, otherwise the console's (a terminal
// in raw mode, or piped standard input).
#pragma once

namespace vortan {

// Installs it as the key source of keyPressed and readKey (base/keyboard.h).
void InstallRunKeyboard();

}  // namespace vortan
