// SPDX-License-Identifier: MIT
// The console's blocking points, once for every platform, on top of its device: one key
// queue, one timeline of delays, the screen shown only when it changed, the blink and cursor
// phases for the devices that draw them, and the way out (show, then leave).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "console/grid.h"
#include "console/key.h"
#include "console/pacing.h"

namespace con {

class Session {
 public:
  // `screen` is the console's grid, shown at every blocking point.
  Session(Device& device, const Grid& screen);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Blocks until a key press is there and returns it; once input has ended, Key::end() at
  // once, every time. `line`: a line is being typed (the cursor shows).
  Key read_key(bool line);
  // Blocks for `ms` milliseconds; keys pressed meanwhile wait for the next read.
  void delay(int ms);
  void tone(int hz);
  void silence();
  // Sound off or on: only what reaches the device changes (a tone sounding stops, or sounds
  // again), never the timeline: every delay and tone keeps its time.
  void set_sound_off(bool off);
  void bell() { device_.bell(); }
  std::int64_t calendar_seconds() { return device_.calendar_seconds(); }
  void exit_note(std::string_view text) { device_.exit_note(text); }
  // Shows the screen, then ends the program through the device.
  [[noreturn]] void exit(int status);

 private:
  // A blocking point: presents the screen unless the device shows exactly that already.
  void show(bool cursor);
  // Waits on the device, then takes what came: the keys into the queue.
  const Wake& await(const Wait& wait);
  raster::Phase phase_at(std::int64_t now_ns) const;
  // When the picture next changes by itself; -1 when it never does.
  std::int64_t next_phase_ns() const;
  bool phased() const { return traits_.blink_phases || traits_.cursor_phases; }
  // Whether the picture on show changes with time (a blinking cell, the blinking cursor).
  bool changes_by_itself() const { return blinks_ || (cursor_ && traits_.cursor_phases); }

  Device& device_;
  const Device::Traits traits_;
  const Grid& screen_;
  std::vector<Key> keys_;  // typed ahead, waiting for a read from next_key_ on
  Wake wake_;              // given to the device at every wait: its room for keys stays
  std::size_t next_key_ = 0;
  bool ended_ = false;
  Pacing pacing_;

  // What the device shows: the grid, whether the cursor, the phase it was drawn in.
  Grid shown_;
  std::uint64_t shown_revision_ = 0;  // of the screen when it was last compared with shown_
  bool presented_ = false;
  bool cursor_ = false;
  bool blinks_ = false;  // a cell of shown_ blinks, and the device draws the blink
  raster::Phase phase_;
  std::int64_t epoch_ns_ = 0;  // the first frame: the display's phases count from it

  bool sound_off_ = false;
  int hz_ = 0;  // the game's tone, sounding or not: 0 for silence
};

}  // namespace con
