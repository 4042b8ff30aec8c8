// SPDX-License-Identifier: MIT
// What the console needs from the world outside it: showing the screen, keys, time, the
// speaker and the way out. One implementation plays in a terminal, one runs the tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/grid.h"
#include "console/key.h"

namespace con {

class Backend {
 public:
  virtual ~Backend() = default;

  // Blocks until a key press is available and returns it; once input has ended, returns
  // Key::end() at once, every time. The screen is shown first: this is a blocking point.
  // `line_input` is true while a line is being typed (a terminal shows its cursor then).
  virtual Key read_key(const Grid& screen, bool line_input) = 0;

  // Blocks for `ms` milliseconds, showing the screen first. Keys pressed meanwhile wait
  // for the next read.
  virtual void delay(const Grid& screen, int ms) = 0;

  // The speaker: a square-wave tone until silence() (or the next tone).
  virtual void tone(int hz) = 0;
  virtual void silence() = 0;
  // The console bell (code 7 written to the screen).
  virtual void bell() = 0;

  // The calendar clock in whole seconds.
  virtual std::int64_t calendar_seconds() = 0;

  // Ends the program with `status`, after showing the screen and restoring the terminal.
  [[noreturn]] virtual void exit(const Grid& screen, int status) = 0;
  // A failure the screen shows as the game ends: a backend whose screen goes with the game
  // also writes it to standard error, after the terminal is given back.
  virtual void exit_note(std::string_view text) { (void)text; }
};

}  // namespace con
