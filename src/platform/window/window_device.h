// SPDX-License-Identifier: MIT
// The device of the window edition: the screen drawn as the VGA card showed it, in an SDL
// window, keys from the window, the speaker on the sound card.
#pragma once

#include <memory>
#include <string>

#include "console/device.h"

namespace con {

class WindowDevice final : public Device {
 public:
  // Without `sound` (--mute) the sound device is opened only when the sound key first turns
  // the sound on.
  explicit WindowDevice(bool sound = true);
  ~WindowDevice() override;
  WindowDevice(const WindowDevice&) = delete;
  WindowDevice& operator=(const WindowDevice&) = delete;

  // Whether a graphical display is there to open a window on (DISPLAY or WAYLAND_DISPLAY).
  static bool display_present();

  // Opens the window. On failure gives a one-line reason.
  bool start(std::string& error);
  // Closes the window and the sound. Reached from every way out; safe to call again.
  void restore();

  Traits traits() const override;
  void present(const Frame& frame) override;
  void wait(const Wait& wait, Wake& wake) override;
  std::int64_t monotonic_ns() override;
  std::int64_t calendar_seconds() override;
  void tone(int hz, std::int64_t at_ns) override;
  void silence(std::int64_t at_ns) override;
  void bell() override;
  void sound_off(bool off) override;
  [[noreturn]] void leave(int status) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace con
