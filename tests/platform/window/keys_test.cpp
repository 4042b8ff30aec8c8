// SPDX-License-Identifier: MIT
// The window's keys mean what the terminal's do: a table of key presses and of typed text.
#include "platform/window/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace con::window {
namespace {

// Checks key presses and typed text separately, since a press that types a character must yield
// nothing from from_key_down and arrive through from_text instead. Each press is built as an
// SDL_Keysym, translated, and flattened by describe into a short string that a table row can
// state. Text goes through codes, which turns the resulting keys into a list of decimal numbers.
SDL_Keysym keysym(SDL_Keycode sym, Uint16 mod = KMOD_NONE, SDL_Scancode code = SDL_SCANCODE_UNKNOWN) {
  SDL_Keysym k{};
  k.sym = sym;
  k.mod = mod;
  // SDL_GetScancodeFromKey answers by the current keyboard layout, so the rows for keypad 1 and
  // keypad plus pass their scancode outright.
  k.scancode = code == SDL_SCANCODE_UNKNOWN ? SDL_GetScancodeFromKey(sym) : code;
  return k;
}

std::string describe(const KeyDown& d) {
  // The command's name comes first and any key is appended, so a press that set both, say
  // "quitchar 3", would match no row.
  std::string s = d.command == Command::Quit               ? "quit"
                  : d.command == Command::ToggleFullscreen ? "full"
                  : d.command == Command::ToggleSound      ? "sound"
                                                           : "";
  // Special keys are told apart only from characters, not from each other: an arrow and F1 both
  // read "special".
  if (d.key) s += d.key->kind == Key::Kind::Special ? "special" : "char " + std::to_string(d.key->ch);
  return s.empty() ? "nothing" : s;
}

TEST(KeyDown, MeansWhatTheTerminalsKeysMean) {
  struct Case {
    const char* name;
    SDL_Keysym key;
    std::string meaning;
  };
  const Case cases[] = {
      {"Enter", keysym(SDLK_RETURN), "char 13"},
      {"keypad Enter", keysym(SDLK_KP_ENTER), "char 13"},
      {"Backspace", keysym(SDLK_BACKSPACE), "char 8"},
      {"Tab", keysym(SDLK_TAB), "char 9"},
      {"Escape", keysym(SDLK_ESCAPE), "char 27"},
      {"Ctrl-D ends a line's input", keysym(SDLK_d, KMOD_LCTRL), "char 4"},
      {"Ctrl-Z ends it too, as at the PC's prompt", keysym(SDLK_z, KMOD_LCTRL), "char 26"},
      {"Ctrl-C ends the game", keysym(SDLK_c, KMOD_RCTRL), "quit"},
      {"F11", keysym(SDLK_F11), "full"},
      {"Alt+Enter", keysym(SDLK_RETURN, KMOD_LALT), "full"},
      {"Alt+keypad Enter", keysym(SDLK_KP_ENTER, KMOD_RALT), "full"},
      {"an arrow", keysym(SDLK_UP), "special"},
      {"F1", keysym(SDLK_F1), "special"},
      {"F2 turns the sound off and on, and is no key of the game's", keysym(SDLK_F2), "sound"},
      {"F2 with a modifier too", keysym(SDLK_F2, KMOD_LSHIFT), "sound"},
      {"Delete", keysym(SDLK_DELETE), "special"},
      {"Home", keysym(SDLK_HOME), "special"},
      {"keypad 1 without Num Lock", keysym(SDLK_KP_1, KMOD_NONE, SDL_SCANCODE_KP_1), "special"},
      // These type text, which comes as its own event.
      {"a letter", keysym(SDLK_a), "nothing"},
      {"a digit", keysym(SDLK_1), "nothing"},
      {"Shift+a", keysym(SDLK_a, KMOD_LSHIFT), "nothing"},
      {"keypad 1 with Num Lock", keysym(SDLK_KP_1, KMOD_NUM, SDL_SCANCODE_KP_1), "nothing"},
      {"keypad plus", keysym(SDLK_KP_PLUS, KMOD_NONE, SDL_SCANCODE_KP_PLUS), "nothing"},
      {"Shift alone", keysym(SDLK_LSHIFT), "nothing"},
      {"Ctrl alone", keysym(SDLK_LCTRL, KMOD_LCTRL), "nothing"},
      {"Caps Lock", keysym(SDLK_CAPSLOCK), "nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(from_key_down(c.key)), c.meaning) << c.name;
}

// Each code is followed by a space, the last one included, so "Ab" gives "65 98 " and no keys give
// an empty string.
std::string codes(std::string_view utf8) {
  std::string s;
  for (const Key& k : from_text(utf8)) s += std::to_string(k.ch) + " ";
  return s;
}

TEST(Text, TypesCodePage437) {
  EXPECT_EQ(codes("1"), "49 ");
  EXPECT_EQ(codes("Ab"), "65 98 ");
  // The Spanish letters by their code page 437 codes.
  EXPECT_EQ(codes("ñÑáéíóúü¿¡"), "164 165 160 130 161 162 163 129 168 173 ");
  // Characters the code page lacks, controls and broken UTF-8 type nothing.
  EXPECT_EQ(codes("€"), "");
  EXPECT_EQ(codes("\x7f"), "");
  // 0xC3 opens a two-byte sequence, and here the text ends before its second byte.
  EXPECT_EQ(codes("\xc3"), "");
  // The hex escape stops at 'x', which is no hex digit. The unfinished sequence is dropped without
  // swallowing the letter after it, 120.
  EXPECT_EQ(codes("\xc3x"), "120 ");
  // Neither byte can occur anywhere in UTF-8.
  EXPECT_EQ(codes("\xff\xfe"), "");
}

}  // namespace
}  // namespace con::window
