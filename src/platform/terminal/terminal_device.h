// SPDX-License-Identifier: MIT
// The device the game is played on: a real terminal on standard input and output, with
// the speaker on the sound card.
#pragma once

#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>

#include "console/device.h"
#include "platform/native/input_wait.h"

namespace con {

class TerminalDevice final : public Device {
 public:
  // `vga_colours`: the PC's own colours where the terminal can show them (256 or direct
  // colours), else the terminal's sixteen. The keys come from `input_fd`, the screen goes to
  // `output_fd`: both the same terminal. Without `sound` (--mute) no sound device is opened
  // at all: the terminal has no key that turns the sound on again.
  explicit TerminalDevice(bool vga_colours = true, int input_fd = STDIN_FILENO,
                          int output_fd = STDOUT_FILENO, bool sound = true);
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  // Takes over the terminal; its input and output must both be one. On failure gives a
  // one-line reason and leaves the terminal, its lock and the process as they were.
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
  using Poll = native::Poll;
  static void replace_wait(Poll poll);
  // For tests: the start-up step of that name fails ("claim", "save", "signals", "modes",
  // "renderer"; empty: none).
  static void fail_step(std::string_view name);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace con
