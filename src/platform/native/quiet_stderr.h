// SPDX-License-Identifier: MIT
// Standard error sent to /dev/null while a library that writes there is at work (the sound
// libraries, Xlib, the Wayland library): nothing but the game may reach the terminal, and a
// game that cannot start has its own one line to say.
#pragma once

namespace con::native {

// Points standard error at /dev/null; returns a copy of the one it was (closed on exec,
// never 0 to 2), or -1 when it was left as it was.
int silence_stderr() noexcept;
// Standard error back to `copy`, which is closed and set to -1; nothing for -1.
void restore_stderr(int& copy) noexcept;

// Standard error silenced while one lives.
class QuietStderr {
 public:
  QuietStderr() : saved_(silence_stderr()) {}
  ~QuietStderr() { restore_stderr(saved_); }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace con::native
