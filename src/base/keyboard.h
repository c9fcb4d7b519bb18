// The keyboard a script reads with keyPressed and readKey. Where keys come from depends on
// how the program runs (a window, a terminal, piped standard input, a web page's canvas), so
// the commands see only this interface and the program installs the source that fits.
//
// Keys are characters. A key without a character of its own (an arrow, Home, F1) arrives as
// two: chr(0), then the key's PC scan code, as programs written for PC keyboards expect.
#pragma once

#include <cstdint>
#include <memory>

namespace vortan {

// The PC scan codes of the keys that arrive as chr(0) followed by the code.
enum class ScanCode : uint8_t {
  kF1 = 59,
  kF2 = 60,
  kF3 = 61,
  kF4 = 62,
  kF5 = 63,
  kF6 = 64,
  kF7 = 65,
  kF8 = 66,
  kF9 = 67,
  kF10 = 68,
  kHome = 71,
  kUp = 72,
  kPageUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPageDown = 81,
  kInsert = 82,
  kDelete = 83,
};

// The character that announces a scan code.
inline constexpr char kExtendedKeyPrefix = '\0';

class KeySource {
 public:
  virtual ~KeySource() = default;

  // True when a key is waiting to be read; never waits.
  virtual bool KeyWaiting() = 0;

  // The next key, waiting for one when none is waiting. A source that can never deliver
  // another key (input at its end) returns chr(0) at once.
  virtual char ReadKey() = 0;

  // Takes a key that has already been read ahead from the keyboard but not by the script
  // (the scan code after a chr(0) the script read, a byte keyPressed looked at), for the
  // wait at the end of the run, which would not see it; true when there was one.
  virtual bool TakeHeldKey() { return false; }
};

// Installs the keyboard for the rest of the run; nullptr removes it.
void InstallKeySource(std::unique_ptr<KeySource> source);

// The installed keyboard; nullptr when none is installed.
KeySource* InstalledKeySource();

}  // namespace vortan
