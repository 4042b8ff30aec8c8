// SPDX-License-Identifier: MIT
// The backend of the window edition: the screen drawn as the VGA card showed it, in an SDL
// window, keys from the window, the speaker on the sound card.
#pragma once

#include <memory>
#include <string>

#include "console/backend.h"

namespace con {

class WindowBackend final : public Backend {
 public:
  WindowBackend();
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // Whether a graphical display is there to open a window on (DISPLAY or WAYLAND_DISPLAY).
  static bool display_present();

  // Opens the window. On failure gives a one-line reason.
  bool start(std::string& error);
  // Closes the window and the sound. Reached from every way out; safe to call again.
  void restore();

  Key read_key(const Grid& screen, bool line_input) override;
  void delay(const Grid& screen, int ms) override;
  void tone(int hz) override;
  void silence() override;
  void bell() override;
  std::int64_t calendar_seconds() override;
  [[noreturn]] void exit(const Grid& screen, int status) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace con
