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

namespace con {

class Transcript {
 public:
  // At most this many lines wait for a reader; a screen edition never takes them.
  static constexpr std::size_t kKeptLines = 256;

  // One write of either output channel, begun at (x, y) and leaving the cursor at
  // (end_x, end_y). A write that begins where the last one left the cursor continues its
  // line; anything else starts a new one, and so does each control code in it.
  void write(int x, int y, std::string_view cp437, int end_x, int end_y);
  // A line of the game's own for what the screen shows only as pictures: taken down inside a
  // decoration too, and never left out as a repeat (but not while the transcript is off).
  void announce(std::string_view cp437);
  // The game waits for the player: what it writes next is news, even if it repeats the
  // last line.
  void answered();
  // The game waits for any key: when the last line said asks nothing, a line says that
  // Enter goes on.
  void awaiting_key();
  // A long animation that asks nothing is coming: how long it runs, and how to end it where
  // the device has a way (`pause_hint`).
  void pause(std::string_view lead, int ms);
  void pause_hint(std::string hint) { pause_hint_ = std::move(hint); }
  // The lines since the last take, oldest first, as code page 437 text.
  std::vector<std::string> take();
  // The table as `screen` shows it, said again on request, with the cue of the wait if it
  // had one (recap.h).
  std::vector<std::string> recap(const Grid& screen);
  void reset();
  // Whether anything is taken down; while off, writes, announcements and answers are
  // dropped at once. Each attach of a device sets it from the device's traits (on only for
  // one that listens); on before any, for the tests of the transcript alone.
  void listen(bool on) { listening_ = on; }
  bool listening() const { return listening_; }

  // While more than zero, what the game writes only decorates (a card's face, an
  // animation's passing frames).
  void begin_decoration() { ++decorating_; }
  void end_decoration() { --decorating_; }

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
  bool listening_ = true;
};

// The transcript of the console's session.
Transcript& transcript();

// What the game writes while one lives only decorates. Nests.
class Decorative {
 public:
  Decorative() { transcript().begin_decoration(); }
  ~Decorative() { transcript().end_decoration(); }
  Decorative(const Decorative&) = delete;
  Decorative& operator=(const Decorative&) = delete;
};

// The game's own line for what the screen shows only as pictures ("Tu carta: J de picas").
inline void announce(std::string_view cp437) { transcript().announce(cp437); }

// Before an animation of `ms` that asks nothing: "<lead> 30 segundos." ("La despedida dura").
inline void announce_pause(std::string_view lead, int ms) { transcript().pause(lead, ms); }

}  // namespace con
