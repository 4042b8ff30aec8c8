// SPDX-License-Identifier: MIT
// The device the game is played on: a real terminal on standard input and output, with
// the speaker on the sound card.
#pragma once

#include <poll.h>

#include <memory>
#include <string>
#include <string_view>

#include "console/device.h"

namespace con {

class TerminalDevice final : public Device {
 public:
  // `vga_colours`: the PC's own colours where the terminal can show them (256 or direct
  // colours), else the terminal's sixteen.
  explicit TerminalDevice(bool vga_colours = true);
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  // Takes over the terminal; standard input and output must both be one. On failure gives
  // a one-line reason and leaves the terminal as it was.
  bool start(std::string& error);
  // Gives the terminal back as it was at start: screen, modes, standard error, signals,
  // sound. Reached from every way out; safe to call again.
  void restore();

  void present(const Frame& frame) override;
  void wait(const Wait& wait, Wake& wake) override;
  std::int64_t monotonic_ns() override;
  std::int64_t calendar_seconds() override;
  void tone(int hz, std::int64_t at_ns) override;
  void silence(std::int64_t at_ns) override;
  void bell() override;
  void exit_note(std::string_view text) override;
  [[noreturn]] void leave(int status) override;

  // For tests: the call the event loop waits in (ppoll; nullptr puts it back).
  using Poll = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);
  static void replace_wait(Poll poll);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace con
