// SPDX-License-Identifier: MIT
// The backends and the choice between them: the terminal, or the window.
#include "app/backend_factory.h"

#include <unistd.h>

#include "platform/terminal/terminal_backend.h"
#if BLACKJACK_WINDOW
#include "platform/window/window_backend.h"
#endif

namespace con {

bool wants_window(const BackendChoice& choice, bool in_terminal, bool display) {
  switch (choice.screen) {
    case BackendChoice::Screen::Window:
      return true;
    case BackendChoice::Screen::Terminal:
      return false;
    case BackendChoice::Screen::Automatic:
      break;
  }
  return !in_terminal && display;
}

std::unique_ptr<Device> start_backend(const BackendChoice& choice, std::string& error) {
#if BLACKJACK_WINDOW
  // A terminal on either side (`blackjack > file` typed in one) is no desktop menu: the
  // terminal edition then says what it lacks.
  const bool in_terminal = ::isatty(STDIN_FILENO) || ::isatty(STDOUT_FILENO);
  if (wants_window(choice, in_terminal, WindowBackend::display_present())) {
    if (!WindowBackend::display_present()) {
      error = "no hay pantalla grafica para la ventana (ni DISPLAY ni WAYLAND_DISPLAY)";
      return nullptr;
    }
    auto window = std::make_unique<WindowBackend>();
    if (!window->start(error)) return nullptr;
    return window;
  }
#else
  if (choice.screen == BackendChoice::Screen::Window) {
    error = "esta compilacion no tiene la ventana";
    return nullptr;
  }
#endif
  auto terminal = std::make_unique<TerminalBackend>(choice.palette == BackendChoice::Palette::Vga);
  if (!terminal->start(error)) return nullptr;
  return terminal;
}

}  // namespace con
