/*
 * Maps each NamedKey to the characters a script reads, through one table indexed by the enum's
 * value, and turns a web page's key names into those characters. A name found in the table gives
 * its row's characters. Any other name is decoded from UTF-8 to Latin-1, and only a result of
 * exactly one character counts: it is given as typed, or with Ctrl turned into a letter's control
 * character.
 */
#include "base/named_keys.h"

#include <array>

#include "base/keyboard.h"

namespace vortan {

namespace {

// In each row only one of scanCode and control is used: control is 0 and never read in rows that
// have a scan code.
struct NamedKeyRow {
  NamedKey key;
  std::string_view webName;          // the key's name in a web page's key events
  std::optional<ScanCode> scanCode;  // given after chr(0); the keys without one give control
  char control;                      // their control character
};

// Rows must follow NamedKey's declaration order, since RowOf indexes this array by the enum's
// value.
constexpr std::array kNamedKeys = {
    NamedKeyRow{NamedKey::kUp, "ArrowUp", ScanCode::kUp, 0},
    NamedKeyRow{NamedKey::kDown, "ArrowDown", ScanCode::kDown, 0},
    NamedKeyRow{NamedKey::kLeft, "ArrowLeft", ScanCode::kLeft, 0},
    NamedKeyRow{NamedKey::kRight, "ArrowRight", ScanCode::kRight, 0},
    NamedKeyRow{NamedKey::kHome, "Home", ScanCode::kHome, 0},
    NamedKeyRow{NamedKey::kEnd, "End", ScanCode::kEnd, 0},
    NamedKeyRow{NamedKey::kPageUp, "PageUp", ScanCode::kPageUp, 0},
    NamedKeyRow{NamedKey::kPageDown, "PageDown", ScanCode::kPageDown, 0},
    NamedKeyRow{NamedKey::kInsert, "Insert", ScanCode::kInsert, 0},
    NamedKeyRow{NamedKey::kDelete, "Delete", ScanCode::kDelete, 0},
    NamedKeyRow{NamedKey::kF1, "F1", ScanCode::kF1, 0},
    NamedKeyRow{NamedKey::kF2, "F2", ScanCode::kF2, 0},
    NamedKeyRow{NamedKey::kF3, "F3", ScanCode::kF3, 0},
    NamedKeyRow{NamedKey::kF4, "F4", ScanCode::kF4, 0},
    NamedKeyRow{NamedKey::kF5, "F5", ScanCode::kF5, 0},
    NamedKeyRow{NamedKey::kF6, "F6", ScanCode::kF6, 0},
    NamedKeyRow{NamedKey::kF7, "F7", ScanCode::kF7, 0},
    NamedKeyRow{NamedKey::kF8, "F8", ScanCode::kF8, 0},
    NamedKeyRow{NamedKey::kF9, "F9", ScanCode::kF9, 0},
    NamedKeyRow{NamedKey::kF10, "F10", ScanCode::kF10, 0},
    NamedKeyRow{NamedKey::kEnter, "Enter", std::nullopt, '\r'},
    NamedKeyRow{NamedKey::kEscape, "Escape", std::nullopt, '\x1b'},
    NamedKeyRow{NamedKey::kBackspace, "Backspace", std::nullopt, '\b'},
    NamedKeyRow{NamedKey::kTab, "Tab", std::nullopt, '\t'},
};

const NamedKeyRow& RowOf(NamedKey key) {
  // This checks only the count; a row out of order would silently give another key's characters.
  static_assert(kNamedKeys.size() == static_cast<size_t>(NamedKey::kTab) + 1,
                "one row a key, in the order of NamedKey");
  return kNamedKeys[static_cast<size_t>(key)];
}

constexpr unsigned kLatin1End = 0x100;
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;
constexpr unsigned char kTwoByteMask = 0xE0;
constexpr unsigned char kTwoByteLead = 0xC0;
constexpr unsigned kTwoBytePayload = 0x1F;
constexpr unsigned kContinuationPayload = 0x3F;
constexpr int kPayloadBits = 6;

// Continuation bytes have the top two bits 10, that is 0x80 to 0xBF.
bool IsContinuation(unsigned char byte) { return (byte & kContinuationMask) == kContinuation; }

}  // namespace

std::string CharactersOfNamedKey(NamedKey key) {
  const NamedKeyRow& row = RowOf(key);
  // kUp, for example, gives two characters: chr(0) then chr(72).
  if (row.scanCode) return {kExtendedKeyPrefix, static_cast<char>(*row.scanCode)};
  return std::string(1, row.control);
}

std::optional<NamedKey> NamedKeyOfWebName(std::string_view name) {
  for (const NamedKeyRow& row : kNamedKeys) {
    if (row.webName == name) return row.key;
  }
  return std::nullopt;
}

std::optional<char> ControlCharacterOfLetter(char letter) {
  // Both 'c' and 'C' give chr(3).
  if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 'a' + 1);
  if (letter >= 'A' && letter <= 'Z') return static_cast<char>(letter - 'A' + 1);
  return std::nullopt;
}

std::string Latin1OfTypedText(std::string_view utf8) {
  std::string characters;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    unsigned code = lead;
    size_t length = 1;
    // "é" as 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9; two-byte codes of 0x100 and above are
    // decoded here and dropped below.
    if ((lead & kTwoByteMask) == kTwoByteLead && i + 1 < utf8.size() &&
        IsContinuation(static_cast<unsigned char>(utf8[i + 1]))) {
      code = ((lead & kTwoBytePayload) << kPayloadBits) |
             (static_cast<unsigned char>(utf8[i + 1]) & kContinuationPayload);
      length = 2;
    } else if (lead >= kContinuation) {
      // Three or four bytes (or a broken sequence): beyond Latin-1 either way.
      while (i + length < utf8.size() &&
             IsContinuation(static_cast<unsigned char>(utf8[i + length]))) {
        ++length;
      }
      // Marks the whole sequence as beyond Latin-1 so all of its bytes are skipped together; a
      // stray continuation byte lands here too.
      code = kLatin1End;
    }
    // Single bytes below 0x80 pass through unchanged as their own code.
    if (code < kLatin1End) characters.push_back(static_cast<char>(code));
    i += length;
  }
  return characters;
}

std::string CharactersOfWebKey(std::string_view name, bool withCtrl) {
  if (const auto key = NamedKeyOfWebName(name)) return CharactersOfNamedKey(*key);
  const std::string typed = Latin1OfTypedText(name);
  // An empty result, or more than one character, is no single typed key.
  if (typed.size() != 1) return {};  // a name such as "Shift" or "F11"
  if (!withCtrl) return typed;
  // With Ctrl, only a letter yields something: Ctrl with "1" gives an empty string.
  const auto control = ControlCharacterOfLetter(typed[0]);
  return control ? std::string(1, *control) : std::string();
}

}  // namespace vortan
