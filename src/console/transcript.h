// SPDX-License-Identifier: MIT
// What the game writes, taken down as lines in the order it writes them, for players who
// hear or feel the game instead of seeing it (a screen reader, a braille display, a pipe).
// Frames, blocks and runs of blanks only decorate and are left out; a text the game draws
// again over and over (a blinking message, a falling line) is taken down once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/grid.h"
#include "console/recap.h"
#include "console/scribe.h"

namespace con {

class Transcript final : public Scribe {
 public:
  // At most this many lines wait for a reader; a screen edition never takes them.
  static constexpr std::size_t kKeptLines = 256;

  // A write that begins where the last one left the cursor continues its line; anything
  // else starts a new one, and so does each control code in it.
  void write(int x, int y, std::string_view cp437, int end_x, int end_y) override;
  // Taken down inside a decoration too, and never left out as a repeat.
  void announce(std::string_view cp437) override;
  // What the game writes next is news, even if it repeats the last line.
  void answered() override;
  // When the last line said asks nothing, a line says that Enter goes on.
  void awaiting_key() override;
  // How long the animation runs, and how to end it where the device has a way
  // (`pause_hint`).
  void pause(std::string_view lead, int ms) override;
  void pause_hint(std::string hint) { pause_hint_ = std::move(hint); }
  void begin_decoration() override { ++decorating_; }
  void end_decoration() override { --decorating_; }
  void reset() override;

  // The lines since the last take, oldest first, as code page 437 text.
  std::vector<std::string> take();
  // The table as `screen` shows it, said again on request, with the cue of the wait if it
  // had one (recap.h).
  std::vector<std::string> recap(const Grid& screen);

 private:
  void end_line();
  void keep(std::string line);

  std::string pending_;
  int pending_cell_ = 0;  // where the pending line's first character is on the screen
  int next_x_ = 0;  // where a write continues the pending line
  int next_y_ = 0;
  std::string last_;  // the last line taken down since the player last answered
  std::vector<std::string> lines_;
  std::string said_last_;  // the last line taken down, answers or not
  bool cued_ = false;      // the key wait has its cue
  std::string pause_hint_;
  Recap recap_;
  int decorating_ = 0;
};

// The transcript of a device that takes the lines itself (Traits::scribe): the line edition,
// the tests' listeners, the headless device unless told otherwise.
Transcript& transcript();

}  // namespace con
