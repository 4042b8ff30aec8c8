// SPDX-License-Identifier: MIT
// The display the window goes on: only a real one (an X server or a Wayland compositor),
// the end of the game when it goes away, and whether it grants a window full screen.
#pragma once

#include <SDL.h>

#include <string>

namespace con::window {

// Starts SDL's video on the display the environment names (DISPLAY, WAYLAND_DISPLAY), never
// on SDL's offscreen or dummy driver, where nobody would ever see the window or type a key.
// The libraries' own complaints stay off standard error. False with a one-line reason.
bool open_display(std::string& error);

// Whether `window`'s display makes a window full screen when asked: on X, a window manager
// that says so (without one nobody answers, and SDL would wait for the answer and take the
// screen's size for the window's); a Wayland compositor always does.
bool grants_fullscreen(SDL_Window* window);

}  // namespace con::window
