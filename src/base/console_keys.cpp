#include "base/console_keys.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "base/escape_keys.h"
#include "base/terminal_mode.h"
#include "base/textfile.h"
#include "base/waits.h"

namespace vortan {

namespace {

// A terminal sends the bytes of one escape sequence together; a lone ESC (the Escape key)
// is followed by nothing within this time.
constexpr auto kEscapeSequenceGap = std::chrono::milliseconds(40);
// Longer sequences are no key this program knows; what came is dropped.
constexpr size_t kLongestEscape = 16;

// The next byte if one comes within the gap of an escape sequence; EOF otherwise.
int ByteOfSequence() {
  if (!InputReady(stdin) && !AwaitInputFor(fileno(stdin), kEscapeSequenceGap)) return EOF;
  return ReadByte(stdin);
}

}  // namespace

bool ConsoleKeys::KeyWaiting() {
  if (!held_.empty()) return true;
  UseRawTerminal();
  if (!InputReady(stdin)) return false;
  // A plain character stays in the stream, where READ still finds it; an escape sequence is
  // read whole to learn whether it is a key at all.
  const int c = ReadByte(stdin);
  if (c == EOF) return false;
  if (c != kEscape || !TerminalIsRaw()) return std::ungetc(c, stdin) != EOF;
  std::ungetc(c, stdin);
  ReadOneKey();
  return !held_.empty();
}

char ConsoleKeys::ReadKey() {
  if (held_.empty()) {
    UseRawTerminal();
    TextFile::FlushAll();  // what the script wrote is on screen while it waits for the key
  }
  // A sequence that was dropped gave no key: read on.
  while (held_.empty()) {
    if (!ReadOneKey()) return kExtendedKeyPrefix;
  }
  const char key = held_.front();
  held_.pop_front();
  return key;
}

// Bytes already in the stream's buffer (keyPressed reads ahead there) are out of reach of a
// wait that reads the terminal itself.
bool ConsoleKeys::TakeHeldKey() {
  if (!held_.empty()) {
    held_.pop_front();
    return true;
  }
  return HasBufferedInput(stdin) && ReadByte(stdin) != EOF;
}

bool ConsoleKeys::ReadOneKey() {
  const int c = ReadByte(stdin);
  if (c == EOF) return false;
  if (c == kEscape && TerminalIsRaw()) {
    ReadEscapeSequence();
  } else {
    held_.push_back(static_cast<char>(c));
  }
  return true;
}

// Only a terminal's bytes are translated: piped input already holds the characters wanted.
// A sequence no key sends is dropped whole.
void ConsoleKeys::ReadEscapeSequence() {
  std::string sequence;
  while (ReadEscape(sequence) == EscapeReading::kIncomplete && sequence.size() < kLongestEscape) {
    const int c = ByteOfSequence();
    if (c == EOF) break;
    sequence.push_back(static_cast<char>(c));
  }
  if (sequence.empty()) {
    held_.push_back(kEscape);
    return;
  }
  if (const auto scanCode = ScanCodeOfEscape(sequence)) {
    held_.push_back(kExtendedKeyPrefix);
    held_.push_back(static_cast<char>(*scanCode));
  }
}

}  // namespace vortan
