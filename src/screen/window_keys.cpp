#include "screen/window_keys.h"

#include <optional>

#include "base/keyboard.h"

namespace vortan {

namespace {

std::optional<ScanCode> ScanCodeOfKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return ScanCode::kUp;
    case SDLK_DOWN: return ScanCode::kDown;
    case SDLK_LEFT: return ScanCode::kLeft;
    case SDLK_RIGHT: return ScanCode::kRight;
    case SDLK_HOME: return ScanCode::kHome;
    case SDLK_END: return ScanCode::kEnd;
    case SDLK_PAGEUP: return ScanCode::kPageUp;
    case SDLK_PAGEDOWN: return ScanCode::kPageDown;
    case SDLK_INSERT: return ScanCode::kInsert;
    case SDLK_DELETE: return ScanCode::kDelete;
    case SDLK_F1: return ScanCode::kF1;
    case SDLK_F2: return ScanCode::kF2;
    case SDLK_F3: return ScanCode::kF3;
    case SDLK_F4: return ScanCode::kF4;
    case SDLK_F5: return ScanCode::kF5;
    case SDLK_F6: return ScanCode::kF6;
    case SDLK_F7: return ScanCode::kF7;
    case SDLK_F8: return ScanCode::kF8;
    case SDLK_F9: return ScanCode::kF9;
    case SDLK_F10: return ScanCode::kF10;
    default: return std::nullopt;
  }
}

// Keys that have a control character of their own.
std::optional<char> ControlCharacterOfKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return '\r';
    case SDLK_ESCAPE: return '\x1b';
    case SDLK_BACKSPACE: return '\b';
    case SDLK_TAB: return '\t';
    default: return std::nullopt;
  }
}

constexpr unsigned kLatin1End = 0x100;

}  // namespace

std::string CharactersOfKeyPress(SDL_Keycode key, Uint16 modifiers) {
  if (const auto scanCode = ScanCodeOfKey(key)) {
    return {kExtendedKeyPrefix, static_cast<char>(*scanCode)};
  }
  if (const auto control = ControlCharacterOfKey(key)) return std::string(1, *control);
  // Ctrl with a letter types no text: it gives the letter's control character (Ctrl+A 1).
  if ((modifiers & KMOD_CTRL) != 0 && key >= SDLK_a && key <= SDLK_z) {
    return std::string(1, static_cast<char>(key - SDLK_a + 1));
  }
  return {};
}

std::string CharactersOfText(const char* utf8) {
  std::string characters;
  for (const auto* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0;) {
    unsigned code = *p;
    int length = 1;
    if ((code & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
      code = ((code & 0x1F) << 6) | (p[1] & 0x3F);
      length = 2;
    } else if (code >= 0x80) {
      // Three or four bytes (or a broken sequence): beyond Latin-1 either way.
      while (p[length] != 0 && (p[length] & 0xC0) == 0x80) ++length;
      code = kLatin1End;
    }
    if (code < kLatin1End) characters.push_back(static_cast<char>(code));
    p += length;
  }
  return characters;
}

}  // namespace vortan
