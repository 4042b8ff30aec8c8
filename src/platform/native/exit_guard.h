// SPDX-License-Identifier: MIT
// The way out of a native platform, one for all of them: what the platform took over is given
// back however the program ends (its own way out, exit() from anywhere, an exception nobody
// caught), and a sound thread stuck in its device does not keep the process from ending.
#pragma once

#include <functional>

namespace con {

class ExitGuard {
 public:
  // `restore` gives back what the platform took; it must be safe to run again.
  explicit ExitGuard(std::function<void()> restore) : restore_(std::move(restore)) {}
  ~ExitGuard();
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;

  // From now on the program's end runs restore: exit() from anywhere, and an exception nobody
  // caught (before its message is written, so that it can be read).
  void arm();
  // Start-up failed after arm(): the program's end no longer runs restore.
  void disarm();
  // The way back closed the speaker (waiting a bounded time for its threads): whether it
  // closed in time. A sound thread that got stuck is remembered for leave().
  void closed_sound(bool in_time) {
    if (!in_time) sound_stuck_ = true;
  }
  // Restores, then ends the process with `status`.
  [[noreturn]] void leave(int status);

  // For the handlers: restores what the guard armed last, if any.
  static void restore_armed();

 private:
  std::function<void()> restore_;
  bool sound_stuck_ = false;
};

}  // namespace con
