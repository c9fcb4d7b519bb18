// The keys without a character of their own, as terminals send them (escape sequences), as
// the window reports them (SDL key codes) and as a web page names them, must become chr(0)
// and the PC scan code.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/escape_keys.h"
#include "base/named_keys.h"
#include "screen/window_keys.h"

namespace vortan {
namespace {

struct EscapeCase {
  const char* afterEscape;
  std::optional<ScanCode> key;
};

const EscapeCase kEscapeCases[] = {
    {"[A", ScanCode::kUp},        {"[B", ScanCode::kDown},      {"[C", ScanCode::kRight},
    {"[D", ScanCode::kLeft},      {"OA", ScanCode::kUp},        {"OD", ScanCode::kLeft},
    {"[H", ScanCode::kHome},      {"[F", ScanCode::kEnd},       {"OH", ScanCode::kHome},
    {"[1~", ScanCode::kHome},     {"[7~", ScanCode::kHome},     {"[4~", ScanCode::kEnd},
    {"[8~", ScanCode::kEnd},      {"[2~", ScanCode::kInsert},   {"[3~", ScanCode::kDelete},
    {"[5~", ScanCode::kPageUp},   {"[6~", ScanCode::kPageDown}, {"OP", ScanCode::kF1},
    {"OS", ScanCode::kF4},        {"[11~", ScanCode::kF1},      {"[15~", ScanCode::kF5},
    {"[17~", ScanCode::kF6},      {"[21~", ScanCode::kF10},     {"[[A", ScanCode::kF1},
    {"[[E", ScanCode::kF5},
    // Modifiers do not change the key.
    {"[1;5A", ScanCode::kUp},     {"[1;2C", ScanCode::kRight},  {"[3;5~", ScanCode::kDelete},
    // Whole sequences that no key of the PC set sends.
    {"[Z", std::nullopt},         {"[16~", std::nullopt},       {"[23~", std::nullopt},
    {"[~", std::nullopt},         {"[[F", std::nullopt},        {"x", std::nullopt},
};

TEST(EscapeKeys, WholeSequencesGiveTheirScanCodes) {
  for (const EscapeCase& c : kEscapeCases) {
    EXPECT_EQ(ReadEscape(c.afterEscape), EscapeReading::kComplete) << c.afterEscape;
    EXPECT_EQ(ScanCodeOfEscape(c.afterEscape), c.key) << c.afterEscape;
  }
}

TEST(EscapeKeys, UnfinishedSequencesWaitForMoreBytes) {
  for (const char* prefix : {"", "[", "O", "[1", "[1;", "[1;5", "[15", "[["}) {
    EXPECT_EQ(ReadEscape(prefix), EscapeReading::kIncomplete) << prefix;
    EXPECT_EQ(ScanCodeOfEscape(prefix), std::nullopt) << prefix;
  }
}

std::string Extended(ScanCode code) { return {'\0', static_cast<char>(code)}; }

struct KeyPressCase {
  SDL_Keycode key;
  Uint16 modifiers;
  std::string characters;
};

TEST(WindowKeys, KeyPressesWithoutTextGiveTheirCharacters) {
  const KeyPressCase cases[] = {
      {SDLK_UP, KMOD_NONE, Extended(ScanCode::kUp)},
      {SDLK_DOWN, KMOD_NONE, Extended(ScanCode::kDown)},
      {SDLK_LEFT, KMOD_LSHIFT, Extended(ScanCode::kLeft)},
      {SDLK_RIGHT, KMOD_NONE, Extended(ScanCode::kRight)},
      {SDLK_HOME, KMOD_NONE, Extended(ScanCode::kHome)},
      {SDLK_END, KMOD_NONE, Extended(ScanCode::kEnd)},
      {SDLK_PAGEUP, KMOD_NONE, Extended(ScanCode::kPageUp)},
      {SDLK_PAGEDOWN, KMOD_NONE, Extended(ScanCode::kPageDown)},
      {SDLK_INSERT, KMOD_NONE, Extended(ScanCode::kInsert)},
      {SDLK_DELETE, KMOD_NONE, Extended(ScanCode::kDelete)},
      {SDLK_F1, KMOD_NONE, Extended(ScanCode::kF1)},
      {SDLK_F10, KMOD_NONE, Extended(ScanCode::kF10)},
      {SDLK_RETURN, KMOD_NONE, "\r"},
      {SDLK_KP_ENTER, KMOD_NONE, "\r"},
      {SDLK_ESCAPE, KMOD_NONE, "\x1b"},
      {SDLK_BACKSPACE, KMOD_NONE, "\b"},
      {SDLK_TAB, KMOD_NONE, "\t"},
      {SDLK_a, KMOD_LCTRL, "\x01"},
      {SDLK_z, KMOD_RCTRL, "\x1a"},
      // Keys that type text come as text input, not here; keys that type nothing give nothing.
      {SDLK_a, KMOD_NONE, ""},
      {SDLK_SPACE, KMOD_NONE, ""},
      {SDLK_LSHIFT, KMOD_NONE, ""},
      {SDLK_F11, KMOD_NONE, ""},
  };
  for (const KeyPressCase& c : cases) {
    EXPECT_EQ(CharactersOfKeyPress(c.key, c.modifiers), c.characters) << c.key;
  }
}

TEST(WindowKeys, TypedTextKeepsLatin1AndDropsTheRest) {
  const std::pair<const char*, std::string> cases[] = {
      {"q", "q"},
      {"Ab 1", "Ab 1"},
      {"\xC3\xA9", "\xE9"},                   // é, two bytes in UTF-8, one in Latin-1
      {"\xE2\x82\xAC", ""},                   // the euro sign is beyond Latin-1
      {"a\xF0\x9F\x98\x80" "b", "ab"},        // so is an emoji between two letters
      {"\xC3", ""},                           // a sequence cut short
  };
  for (const auto& [typed, characters] : cases) {
    EXPECT_EQ(CharactersOfText(typed), characters) << typed;
  }
}

struct WebKeyCase {
  const char* name;
  bool withCtrl;
  std::string characters;
};

TEST(WebKeys, KeyEventsGiveWhatTheWindowsKeysGive) {
  const WebKeyCase cases[] = {
      {"ArrowUp", false, Extended(ScanCode::kUp)},
      {"ArrowDown", false, Extended(ScanCode::kDown)},
      {"ArrowLeft", true, Extended(ScanCode::kLeft)},
      {"ArrowRight", false, Extended(ScanCode::kRight)},
      {"Home", false, Extended(ScanCode::kHome)},
      {"End", false, Extended(ScanCode::kEnd)},
      {"PageUp", false, Extended(ScanCode::kPageUp)},
      {"PageDown", false, Extended(ScanCode::kPageDown)},
      {"Insert", false, Extended(ScanCode::kInsert)},
      {"Delete", false, Extended(ScanCode::kDelete)},
      {"F1", false, Extended(ScanCode::kF1)},
      {"F10", false, Extended(ScanCode::kF10)},
      {"Enter", false, "\r"},
      {"Escape", false, "\x1b"},
      {"Backspace", false, "\b"},
      {"Tab", false, "\t"},
      // Keys that type a character give it, in Latin-1; with Ctrl a letter's control character.
      {"q", false, "q"},
      {"Q", false, "Q"},
      {" ", false, " "},
      {"\xC3\xA9", false, "\xE9"},
      {"a", true, "\x01"},
      {"Z", true, "\x1a"},
      // Keys that give a script nothing: modifiers, keys beyond the PC set, characters beyond
      // Latin-1, Ctrl with what is no letter.
      {"Shift", false, ""},
      {"Control", true, ""},
      {"F11", false, ""},
      {"Unidentified", false, ""},
      {"\xE2\x82\xAC", false, ""},
      {"1", true, ""},
  };
  for (const WebKeyCase& c : cases) {
    EXPECT_EQ(CharactersOfWebKey(c.name, c.withCtrl), c.characters) << c.name;
  }
}

}  // namespace
}  // namespace vortan
