// SPDX-License-Identifier: MIT
// The backend of the browser page: the raster on a canvas, keys from the page's queue,
// delays and key waits as suspensions of the game (Asyncify), tones on Web Audio.
#pragma once

#include <cstdint>
#include <optional>

#include "console/backend.h"
#include "console/pacing.h"
#include "platform/web/frame_cache.h"

namespace con::web {

// Thrown by exit(): it unwinds the game's call tree back to the page's entry.
struct GameOver {
  int status;
};

class WebBackend final : public Backend {
 public:
  // A new game: nothing shown yet, the timeline fresh.
  void restart();

  Key read_key(const Grid& screen, bool line_input) override;
  void delay(const Grid& screen, int ms) override;
  void tone(int hz) override;
  void silence() override;
  void bell() override;
  std::int64_t calendar_seconds() override;
  [[noreturn]] void exit(const Grid& screen, int status) override;

 private:
  // Puts the screen on the canvas in its blink phase at this moment, and the page's cursor
  // over it if `cursor`; returns whether a character blinks, i.e. needs another frame later.
  bool show(const Grid& screen, bool cursor);
  std::optional<Key> take_key();
  // The transcript's new lines to the page, which reads them aloud if the player asks.
  void say();
  // The point of the monotonic timeline the game is at: the end of the delay it last
  // waited for while delays follow one another, else the first tone since, else now.
  double timeline_ms() const;
  // A tone outside a run of delays starts the timeline: the delay after it counts from the
  // tone's start, so that the tone lasts exactly that delay.
  void anchor();

  FrameCache frames_;
  Pacing pacing_;
  bool chained_ = false;
  double last_deadline_ms_ = 0;
  bool anchored_ = false;
  double anchor_ms_ = 0;
  double origin_ms_ = 0;  // when the screen was first shown: the blink's time zero
  bool shown_once_ = false;
};

}  // namespace con::web
