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
    Automatic,  // the terminal; with no terminal on either standard input or output, a
                // window if a display is there (started from a desktop menu)
    Terminal,   // --terminal
    Window,     // --window
  };
  Screen screen = Screen::Automatic;
  // On a terminal: the PC's own colours where it can show them, or the sixteen of its theme.
  enum class Palette { Vga, Terminal };
  Palette palette = Palette::Vga;
  bool operator==(const BackendChoice&) const = default;
};

// Whether `choice` plays in a window, given whether standard input or output (either) is a
// terminal and whether a display is there.
bool wants_window(const BackendChoice& choice, bool in_terminal, bool display);

// The device for `choice` and the environment, started. Null, with a one-line reason in
// `error`, when it cannot start (the terminal as it was).
std::unique_ptr<Device> start_backend(const BackendChoice& choice, std::string& error);

}  // namespace con
