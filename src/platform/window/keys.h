// SPDX-License-Identifier: MIT
// Keys of the window as the terminal gives them: typed text in code page 437, Enter,
// Backspace and the controls from key presses, one special press for every other key;
// and the window's own keys (full screen, sound off and on, Ctrl-C).
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace con::window {

enum class Command { None, Quit, ToggleFullscreen, ToggleSound };

struct KeyDown {
  Command command = Command::None;
  std::optional<Key> key;  // none for a key whose character comes as text, or a modifier
};

// What a key press means. Keys that type a character give nothing here: their character
// arrives as text input.
KeyDown from_key_down(const SDL_Keysym& keysym);

// The characters of a text input event (UTF-8) that code page 437 has; others are dropped,
// as in the terminal.
std::vector<Key> from_text(std::string_view utf8);

}  // namespace con::window
