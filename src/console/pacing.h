// SPDX-License-Identifier: MIT
// The timeline of delays: one delay's deadline follows on from the one before, so the time
// spent drawing between them does not add up over a long animation; and the point of that
// timeline the game is at, where a device that schedules its tones puts them.
#pragma once

#include <cstdint>

namespace con {

class Pacing {
 public:
  // Further behind than this (the game was stopped, the machine was busy) the timeline
  // starts afresh rather than rushing through the frames missed.
  static constexpr std::int64_t kMaxLagNs = 250'000'000;

  // The deadline of a delay of `ms` that begins at `now_ns` on a monotonic clock. A wait
  // that woke a little before its deadline still ended there, and an anchored timeline
  // counts from its anchor.
  std::int64_t next_deadline(std::int64_t now_ns, int ms);
  // Something other than a delay came in between (a wait for a key, a stop): the next delay
  // counts from its own start.
  void interrupt() {
    chained_ = false;
    anchored_ = false;
  }
  // A tone starts outside a run of delays: the delay after it counts from `now_ns`, the
  // tone's start, so that the tone lasts exactly that delay.
  void anchor(std::int64_t now_ns);
  // Where the game is on the timeline at `now_ns`: the end of the delay it last waited for
  // while delays follow one another, else the anchor, else now.
  std::int64_t timeline_ns(std::int64_t now_ns) const;

 private:
  bool chained_ = false;
  std::int64_t last_deadline_ns_ = 0;
  bool anchored_ = false;
  std::int64_t anchor_ns_ = 0;
};

}  // namespace con
