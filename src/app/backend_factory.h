// SPDX-License-Identifier: MIT
// Chooses how the game is shown, from the command line and the environment, and starts it:
// the one place that knows every backend.
#pragma once

#include <memory>
#include <string>

#include "console/device.h"

namespace con {

// What the command line asked about the way the game is shown.
struct BackendChoice {
  enum class Screen {
    Automatic,     // see chosen_screen
    Terminal,      // --terminal
    Window,        // --window
    ScreenReader,  // --screen-reader: the line edition
  };
  Screen screen = Screen::Automatic;
  // On a terminal: the PC's own colours where it can show them, or the sixteen of its theme.
  enum class Palette { Vga, Terminal };
  Palette palette = Palette::Vga;
  bool operator==(const BackendChoice&) const = default;
};

// What the environment says about where the game runs.
struct Surroundings {
  bool input_terminal = true;   // standard input is a terminal
  bool output_terminal = true;  // standard output is a terminal
  bool display = false;         // DISPLAY or WAYLAND_DISPLAY is set
  bool lines_only = false;      // TERM is a dumb or hard-copy type
};

// The way `choice` shows the game in `around` (never Automatic). Automatic is the terminal;
// with no terminal on either end a window where a display is (started from a desktop
// menu); the line edition where one end is no terminal (a pipe, a file) or the terminal
// cannot move its cursor (dumb, hard-copy).
BackendChoice::Screen chosen_screen(const BackendChoice& choice, const Surroundings& around);

// The device for `choice` and the environment, started. Null, with a one-line reason in
// `error`, when it cannot start (the terminal as it was).
std::unique_ptr<Device> start_backend(const BackendChoice& choice, std::string& error);

}  // namespace con
