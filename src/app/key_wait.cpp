#include "app/key_wait.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/exit.h"
#include "base/keyboard.h"
#include "base/terminal_mode.h"
#include "base/textfile.h"
#include "base/waits.h"
#include "screen/graphics.h"

namespace vortan {

namespace {

// A stop signal during the wait ends the run; the exit hook puts the terminal back then.
void WaitForTerminalKey() {
  if (!UseRawTerminal()) return;
  char key;
  do {
    AwaitInput(STDIN_FILENO);
  } while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR);
  // Keys such as the arrows send several bytes; the rest must not spill into the shell.
  tcflush(STDIN_FILENO, TCIFLUSH);
  UseLineTerminal();
}

// Through the standard input stream, which may hold bytes that READ left in its buffer.
void ReadOneByte() { ReadByte(stdin); }

// Someone at a terminal sees why the program has not ended yet. A key read from piped
// standard input is no key anyone presses, so that wait is not announced.
void AnnounceKeyWait() {
  ShowKeyWaitTitle();
  if (!WindowIsOpen() && !isatty(STDIN_FILENO)) return;
  if (isatty(STDERR_FILENO)) std::fputs("vortan: Press a key to end\n", stderr);
}

}  // namespace

void WaitForKey() {
  TextFile::FlushAll();
  // A key read ahead but left by the script (a byte keyPressed looked at, the code after a
  // chr(0)) is the next key; the terminal wait below reads the terminal itself and would
  // not see it.
  if (KeySource* keys = InstalledKeySource(); keys != nullptr && keys->TakeHeldKey()) return;
  UseLineTerminal();
  AnnounceKeyWait();
  if (WindowWaitKey()) return;
  if (isatty(STDIN_FILENO))
    WaitForTerminalKey();
  else
    ReadOneByte();
}

}  // namespace vortan
