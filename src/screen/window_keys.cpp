/*
 * Turns what SDL reports about the keyboard into the characters a script reads. A key press goes
 * first through the named keys, then through Ctrl with a letter; typed UTF-8 text is kept only as
 * Latin-1. The window device calls both functions from its event handling and queues what they
 * return.
 */
#include "screen/window_keys.h"

#include <optional>

#include "base/named_keys.h"

namespace vortan {

namespace {

std::optional<NamedKey> NamedKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return NamedKey::kUp;
    case SDLK_DOWN: return NamedKey::kDown;
    case SDLK_LEFT: return NamedKey::kLeft;
    case SDLK_RIGHT: return NamedKey::kRight;
    case SDLK_HOME: return NamedKey::kHome;
    case SDLK_END: return NamedKey::kEnd;
    case SDLK_PAGEUP: return NamedKey::kPageUp;
    case SDLK_PAGEDOWN: return NamedKey::kPageDown;
    case SDLK_INSERT: return NamedKey::kInsert;
    case SDLK_DELETE: return NamedKey::kDelete;
    case SDLK_F1: return NamedKey::kF1;
    case SDLK_F2: return NamedKey::kF2;
    case SDLK_F3: return NamedKey::kF3;
    case SDLK_F4: return NamedKey::kF4;
    case SDLK_F5: return NamedKey::kF5;
    case SDLK_F6: return NamedKey::kF6;
    case SDLK_F7: return NamedKey::kF7;
    case SDLK_F8: return NamedKey::kF8;
    case SDLK_F9: return NamedKey::kF9;
    case SDLK_F10: return NamedKey::kF10;
    // The main Return key and the keypad's Enter give the same key.
    case SDLK_RETURN: case SDLK_KP_ENTER: return NamedKey::kEnter;
    case SDLK_ESCAPE: return NamedKey::kEscape;
    case SDLK_BACKSPACE: return NamedKey::kBackspace;
    case SDLK_TAB: return NamedKey::kTab;
    default: return std::nullopt;
  }
}

}  // namespace

std::string CharactersOfKeyPress(SDL_Keycode key, Uint16 modifiers) {
  // A named key wins whatever modifiers are held, so Ctrl+Enter still gives Enter.
  if (const auto named = NamedKeyOf(key)) return CharactersOfNamedKey(*named);
  // Ctrl with a letter types no text: it gives the letter's control character.
  if ((modifiers & KMOD_CTRL) != 0 && key >= SDLK_a && key <= SDLK_z) {
    // SDL's key codes for a to z equal the lowercase letters' character codes, so the cast hands
    // over the letter itself: Ctrl+C passes 'c'.
    return std::string(1, *ControlCharacterOfLetter(static_cast<char>(key)));
  }
  // Every other key is left to the text input event, which carries its characters.
  return {};
}

std::string CharactersOfText(const char* utf8) { return Latin1OfTypedText(utf8); }

}  // namespace vortan
