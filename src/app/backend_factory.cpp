// SPDX-License-Identifier: MIT
// The backends and the choice between them: the terminal, the window, or the line edition.
#include "app/backend_factory.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/line/line_device.h"
#include "platform/terminal/terminal_device.h"
#include "platform/terminal/terminal_type.h"
#if BLACKJACK_WINDOW
#include "platform/window/window_device.h"
#endif

namespace con {

// An explicit choice wins even where it cannot work; start_backend then reports the failure.
// Automatic needs both ends redirected before it considers a window: with input on a terminal and
// output piped, the answer is the line edition even if a display is present.
BackendChoice::Screen chosen_screen(const BackendChoice& choice, const Surroundings& around) {
  using Screen = BackendChoice::Screen;
  if (choice.screen != Screen::Automatic) return choice.screen;
  if (!around.input_terminal && !around.output_terminal && around.display) return Screen::Window;
  if (!around.input_terminal || !around.output_terminal || around.lines_only)
    return Screen::ScreenReader;
  return Screen::Terminal;
}

// Gathers the surroundings, lets chosen_screen decide, then builds and starts one device. A device
// that fails to start is destroyed by its unique_ptr on the way out, and `error` is what start
// left there.
std::unique_ptr<Device> start_backend(const BackendChoice& choice, std::string& error) {
  Surroundings around;
  around.input_terminal = ::isatty(STDIN_FILENO);
  around.output_terminal = ::isatty(STDOUT_FILENO);
#if BLACKJACK_WINDOW
  // Without the window in the build, `display` stays false, so Automatic never yields Window
  // there.
  around.display = WindowDevice::display_present();
#endif
  around.lines_only = term::shows_lines_only(std::getenv("TERM"));
  switch (chosen_screen(choice, around)) {
    case BackendChoice::Screen::Window: {
#if BLACKJACK_WINDOW
      // Reached without a display only when Window was asked for by name, since Automatic requires
      // one.
      if (!around.display) {
        error = "no hay pantalla grafica para la ventana (ni DISPLAY ni WAYLAND_DISPLAY)";
        return nullptr;
      }
      auto window = std::make_unique<WindowDevice>();
      if (!window->start(error)) return nullptr;
      return window;
#else
      error = "esta compilacion no tiene la ventana";
      return nullptr;
#endif
    }
    case BackendChoice::Screen::ScreenReader: {
      auto lines = std::make_unique<LineDevice>();
      if (!lines->start(error)) return nullptr;
      return lines;
    }
    case BackendChoice::Screen::Terminal:
    case BackendChoice::Screen::Automatic:
      break;
  }
  auto terminal = std::make_unique<TerminalDevice>(choice.palette == BackendChoice::Palette::Vga);
  if (!terminal->start(error)) return nullptr;
  return terminal;
}

}  // namespace con
