// The keys that type no text, one table for every place keys come from: the window (SDL key
// codes) and the web page (the names its key events give). Each is looked up there by what
// it is, and gives a script the same characters wherever it was pressed (see keyboard.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vortan {

enum class NamedKey : uint8_t {
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,
  kEnter, kEscape, kBackspace, kTab,
};

// What a script reads for the key: chr(0) and the scan code, or its control character.
std::string CharactersOfNamedKey(NamedKey key);

// The key a web page's key event names ("ArrowUp", "PageDown", "F5", "Enter"); nothing for a
// name of no key in the table (a modifier, F11, a character).
std::optional<NamedKey> NamedKeyOfWebName(std::string_view name);

// Ctrl with a letter types that letter's control character (Ctrl+A chr(1)); nothing for a
// character that is no letter.
std::optional<char> ControlCharacterOfLetter(char letter);

// Typed text as a PC keyboard gives it: the characters of one byte in Latin-1, the others
// (and broken UTF-8) dropped.
std::string Latin1OfTypedText(std::string_view utf8);

// What a key event of a web page gives a script: its text in Latin-1 for a key that types one
// character (with Ctrl, a letter's control character), the characters of a named key, and
// nothing for any other key.
std::string CharactersOfWebKey(std::string_view name, bool withCtrl);

}  // namespace vortan
