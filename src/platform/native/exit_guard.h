// SPDX-License-Identifier: MIT
// The way out of a native platform, one for all of them: what the platform took over is given
// back however the program ends (its own way out, exit() from anywhere, an exception nobody
// caught), and a sound thread stuck in its device does not keep the process from ending.
#pragma once

#include <functional>
#include <string>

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
  // closed in time, and why it could not start, if it could not. A sound thread that got
  // stuck is remembered for leave(), the reason for write_notes().
  void closed_sound(bool in_time, std::string failure) {
    if (!in_time) sound_stuck_ = true;
    if (sound_note_.empty()) sound_note_ = std::move(failure);
  }
  // Restores, then ends the process with `status`; a speaker that could not start says so
  // in one line once the screen is given back.
  [[noreturn]] void leave(int status);

  // Once restored: the line of a speaker that could not start, if any (leave() writes it;
  // a way out by a signal calls this before its end).
  void write_notes();

  // For the handlers: restores what the guard armed last, if any.
  static void restore_armed();
  // The program's last handler, from its first line on (arm() sets it too): an exception
  // nobody caught restores what a guard armed, writes one line that names it, and ends
  // with status 1, where the standard library's handler would abort without a word the
  // player could see (standard error may point to /dev/null meanwhile).
  static void install_last_handler();

 private:
  std::function<void()> restore_;
  bool sound_stuck_ = false;
  std::string sound_note_;
};

}  // namespace con
