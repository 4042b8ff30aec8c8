// SPDX-License-Identifier: MIT
// What a platform does for the console: show a frame, wait for a moment or a key, its clocks,
// the speaker and the way out. What is the same on every platform (the key queue, the pacing
// of delays, when to show, the blink and cursor phases) is the session's (session.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/grid.h"
#include "console/key.h"
#include "console/phase.h"
#include "console/scribe.h"

namespace con {

// What the game waits for at a blocking point.
enum class Awaiting : std::uint8_t {
  Time,  // a delay: the wait ends at its deadline
  Key,   // one key press (getch, and the key that leaves a screen)
  Line,  // the next key of a line being typed: the cursor shows
};

// One wait, as the session asks it of the device. Times are on the device's monotonic clock.
struct Wait {
  Awaiting what = Awaiting::Time;
  std::int64_t until_ns = -1;  // the end of a delay; -1 for a key
  std::int64_t phase_ns = -1;  // when the picture next changes by itself (a blink or cursor
                               // phase, see Traits); -1 when it never does
};

// What came during a wait.
struct Wake {
  std::vector<Key> keys;  // typed, oldest first: one key, or a whole line ending with Enter
  bool ended = false;     // the input ended, after those keys: no key comes again
  // How long of the wait the game stood still (as behind the terminal's too-small notice;
  // the keys typed meanwhile are dropped): a delay running ends that much later.
  std::int64_t stood_still_ns = 0;
  // The game was stopped (it stood still, or was suspended): the next delay counts from its
  // own start instead of following on from the one before.
  bool interrupted = false;
  // The player pressed the device's own key for sound off (or on again); no key of the game.
  bool sound_toggled = false;

  // Empty again for the next wait, its room for keys kept.
  void reset() {
    keys.clear();
    ended = false;
    stood_still_ns = 0;
    interrupted = false;
    sound_toggled = false;
  }
};

// What the session hands over to show. The grid stays as it is until the next present.
struct Frame {
  const Grid& grid;
  bool cursor;            // the cursor shows at the grid's cursor (a line is being typed)
  raster::Phase phase;    // the blink and cursor phase, for a device that draws them
  std::int64_t epoch_ns;  // when the first frame was shown: the phases count from it
};

class Device {
 public:
  // What the session needs to know of a device; all off by default.
  struct Traits {
    bool blink_phases = false;   // draws blinking characters phase by phase (pixels)
    bool cursor_phases = false;  // draws the blinking cursor phase by phase (pixels)
    // Schedules tones at the time given, on a clock of its own that runs ahead (the page's
    // audio): a delay after a tone then counts from the tone's start.
    bool timed_tones = false;
    // A wait that wakes this close before its deadline counts as at it (timers that round).
    std::int64_t deadline_slack_ns = 0;
    // Who takes down what the game writes, for a device that reads it to a player: the
    // transcript (transcript.h), whose lines the device takes, or a scribe of its own. For
    // any other device the game's writes are not taken down at all.
    Scribe* scribe = nullptr;
  };

  virtual ~Device() = default;
  virtual Traits traits() const { return {}; }

  // Shows `frame`. The session calls it only when the grid, the cursor or the phase changed.
  virtual void present(const Frame& frame) = 0;
  // Waits until `wait.until_ns` or `wait.phase_ns`, or, while the game waits for a key, until
  // a key or the end of input came; at once when the deadline has passed. It may come back
  // earlier (the session asks again), and it does not come back while the game stands still.
  // What came goes into `wake`, which is empty when given: the session keeps one for all its
  // waits, so that a key read allocates nothing.
  virtual void wait(const Wait& wait, Wake& wake) = 0;

  virtual std::int64_t monotonic_ns() = 0;
  // The calendar clock in whole seconds.
  virtual std::int64_t calendar_seconds() = 0;

  // The speaker: a square wave of `hz` until silence or the next tone. `at_ns` is where the
  // game is on its timeline (at or before now); only a device with timed tones needs it.
  virtual void tone(int hz, std::int64_t at_ns) = 0;
  virtual void silence(std::int64_t at_ns) = 0;
  // The console bell (code 7 written to the screen).
  virtual void bell() = 0;
  // Sound off (or on again): from then on no tone reaches the device until it is on. A
  // device that can show it says so (the window's title).
  virtual void sound_off(bool off) { (void)off; }

  // A failure the screen shows as the game ends: a device whose screen goes with the game
  // also writes it to standard error, after the terminal is given back.
  virtual void exit_note(std::string_view text) { (void)text; }
  // Ends the program with `status`; the last frame has been presented.
  [[noreturn]] virtual void leave(int status) = 0;
};

}  // namespace con
