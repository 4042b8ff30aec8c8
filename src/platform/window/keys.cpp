// SPDX-License-Identifier: MIT
// Translation of SDL's key presses and text input into the console's keys.
#include "platform/window/keys.h"

#include "console/utf8.h"

namespace con::window {

namespace {

bool is_modifier(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT:
    case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI:
    case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR: case SDLK_SCROLLLOCK: case SDLK_MODE:
      return true;
    default:
      return false;
  }
}

// Keypad keys that type text: the operators always, digits and the point with Num Lock on.
bool keypad_types(SDL_Scancode code, Uint16 mod) {
  switch (code) {
    case SDL_SCANCODE_KP_DIVIDE: case SDL_SCANCODE_KP_MULTIPLY:
    case SDL_SCANCODE_KP_MINUS: case SDL_SCANCODE_KP_PLUS:
      return true;
    case SDL_SCANCODE_KP_0: case SDL_SCANCODE_KP_1: case SDL_SCANCODE_KP_2:
    case SDL_SCANCODE_KP_3: case SDL_SCANCODE_KP_4: case SDL_SCANCODE_KP_5:
    case SDL_SCANCODE_KP_6: case SDL_SCANCODE_KP_7: case SDL_SCANCODE_KP_8:
    case SDL_SCANCODE_KP_9: case SDL_SCANCODE_KP_PERIOD:
      return (mod & KMOD_NUM) != 0;
    default:
      return false;
  }
}

}  // namespace

KeyDown from_key_down(const SDL_Keysym& keysym) {
  const SDL_Keycode sym = keysym.sym;
  const Uint16 mod = keysym.mod;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  if (sym == SDLK_F11) return {Command::ToggleFullscreen, std::nullopt};
  // The game has no use for F2 (at a pause it would be any key): it turns the sound off and
  // on, the window's as F11 is.
  if (sym == SDLK_F2) return {Command::ToggleSound, std::nullopt};
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      if (alt) return {Command::ToggleFullscreen, std::nullopt};
      return {Command::None, Key::character(kEnter)};
    case SDLK_BACKSPACE:
      return {Command::None, Key::character(kBackspace)};
    case SDLK_TAB:
      return {Command::None, Key::character(kTab)};
    case SDLK_ESCAPE:
      return {Command::None, Key::character(kEscape)};
    case SDLK_DELETE:
      return {Command::None, Key::special()};
    default:
      break;
  }
  if (is_modifier(sym)) return {};
  // Ctrl with a letter types its control code, as a terminal sends it; SDL gives no text
  // for those. Ctrl-C ends the game.
  if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
    if (sym == SDLK_c) return {Command::Quit, std::nullopt};
    return {Command::None, Key::character(static_cast<std::uint8_t>(sym - SDLK_a + 1))};
  }
  // Keys without a character of their own (arrows, function and editing keys) are named
  // by their scan code; every other key types text.
  if ((sym & SDLK_SCANCODE_MASK) == 0 || keypad_types(keysym.scancode, mod)) return {};
  return {Command::None, Key::special()};
}

std::vector<Key> from_text(std::string_view utf8) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < utf8.size();) {
    // SDL sends valid UTF-8: what is not is only noise. The controls come as key presses.
    const utf8::Decoded d = utf8::decode(utf8.substr(i));
    i += d.length;
    if (d.kind != utf8::Decoded::Kind::Char) continue;
    if (auto ch = utf8::typed_character(d.c)) keys.push_back(Key::character(*ch));
  }
  return keys;
}

}  // namespace con::window
