// SPDX-License-Identifier: MIT
// The device of the browser page: the raster on a canvas, keys from the page's queue,
// delays and key waits as suspensions of the game (Asyncify), tones on Web Audio.
#pragma once

#include <cstdint>
#include <optional>

#include "console/device.h"
#include "console/frame_cache.h"
#include "console/grid.h"
#include "platform/web/notes.h"
#include "platform/web/page_bridge.h"

extern "C" const con::Cell* bj_shown();

namespace con::web {

class WebDevice final : public Device {
 public:
  // Tells the page the geometry of the picture it shows.
  WebDevice();
  // A new game: nothing shown yet.
  void restart();

  Traits traits() const override;
  void present(const Frame& frame) override;
  void wait(const Wait& wait, Wake& wake) override;
  std::int64_t monotonic_ns() override;
  std::int64_t calendar_seconds() override;
  void tone(int hz, std::int64_t at_ns) override;
  void silence(std::int64_t at_ns) override;
  void bell() override;
  [[noreturn]] void leave(int status) override;

 private:
  friend const Cell* ::bj_shown();
  std::optional<Key> take_key();
  // The scribe's new notes to the page, for its reader.
  void say();

  raster::FrameCache frames_;
  page::State state_ = page::State::Running;  // as the page was last told
  bool cursor_shown_ = false;
  const Grid* shown_ = nullptr;  // the screen as last presented, for the recap
  // What the game writes, as the console tells it through the traits (a const call).
  mutable Notes notes_;
};

}  // namespace con::web
