// The characters a key pressed in the window gives a script (see base/keyboard.h): keys
// that type text arrive as text input; this covers the others, which arrive only as key
// presses and give what base/named_keys.h says, as they do in the web page.
#pragma once

#include <SDL.h>

#include <string>

namespace vortan {

// The characters of a pressed key that types no text: Enter, Escape, Backspace, Tab,
// Ctrl with a letter, and chr(0) with the scan code for the arrows, Home, End, Page Up,
// Page Down, Insert, Delete and F1 to F10. Empty for any other key.
std::string CharactersOfKeyPress(SDL_Keycode key, Uint16 modifiers);

// The characters of text typed in the window: those of one byte in Latin-1, as a PC
// keyboard would give them; others are dropped.
std::string CharactersOfText(const char* utf8);

}  // namespace vortan
