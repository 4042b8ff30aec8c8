// SPDX-License-Identifier: MIT
// The backend the game is played on: a real terminal on standard input and output, with
// the speaker on the sound card.
#pragma once

#include <poll.h>

#include <memory>
#include <string>
#include <string_view>

#include "console/backend.h"

namespace con {

class TerminalBackend final : public Backend {
 public:
  // `vga_colours`: the PC's own colours where the terminal can show them (256 or direct
  // colours), else the terminal's sixteen.
  explicit TerminalBackend(bool vga_colours = true);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Takes over the terminal; standard input and output must both be one. On failure gives
  // a one-line reason and leaves the terminal as it was.
  bool start(std::string& error);
  // Gives the terminal back as it was at start: screen, modes, standard error, signals,
  // sound. Reached from every way out; safe to call again.
  void restore();

  Key read_key(const Grid& screen, bool line_input) override;
  void delay(const Grid& screen, int ms) override;
  void tone(int hz) override;
  void silence() override;
  void bell() override;
  std::int64_t calendar_seconds() override;
  [[noreturn]] void exit(const Grid& screen, int status) override;
  void exit_note(std::string_view text) override;

  // For tests: the call the event loop waits in (ppoll; nullptr puts it back).
  using Wait = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);
  static void replace_wait(Wait wait);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace con
