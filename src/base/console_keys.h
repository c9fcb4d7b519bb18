// Keys from the console when no window takes them: a terminal is switched to raw mode (one
// key at a time, no echo) and its escape sequences become chr(0) and a scan code; piped
// standard input gives its bytes as they are. Either way the keys come through the standard
// input stream, so a key read here is not seen again by READ, and a line READ left unread
// comes here first.
#pragma once

#include <deque>

#include "base/keyboard.h"

namespace vortan {

class ConsoleKeys : public KeySource {
 public:
  bool KeyWaiting() override;
  // At the end of standard input: chr(0) at once.
  char ReadKey() override;
  bool TakeHeldKey() override;

 private:
  // Reads one key's characters into held_ (none for an unknown escape sequence); false at
  // the end of the input.
  bool ReadOneKey();
  void ReadEscapeSequence();

  std::deque<char> held_;  // characters of a key read but not yet given to the script
};

}  // namespace vortan
