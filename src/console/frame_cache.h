// SPDX-License-Identifier: MIT
// The frames of one screen, drawn once per phase of its blink and cursor, and the part of
// the picture each change needs: a blinking cursor repaints one cell, not the whole frame.
// For the devices that show pixels (the window, the page).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "console/grid.h"
#include "console/raster.h"

namespace con::raster {

class FrameCache {
 public:
  struct Update {
    const std::uint8_t* rgba;  // the whole new frame (kFrameBytes)
    Area changed;              // where it differs from the frame shown before
  };
  // The frame of `grid` in `phase`, and what changed since the last call.
  Update show(const Grid& grid, Phase phase);
  // Forgets what is on show: the next show repaints it all.
  void invalidate() {
    shown_valid_ = false;
    shown_slot_ = -1;
  }

 private:
  static int slot(Phase phase) { return (phase.blink_shown ? 2 : 0) + (phase.cursor_on ? 1 : 0); }

  Grid grid_;
  bool grid_valid_ = false;
  bool blinks_ = false;  // of grid_: without blinking cells only the cursor's cell changes with the phase
  // Allocated when first needed and never cleared: the first page load waits for none of
  // the 5.8 MB that clearing all of them costs.
  using Frame = std::unique_ptr<std::uint8_t[]>;
  std::array<Frame, 4> frames_;  // by slot()
  std::array<bool, 4> drawn_{};
  Frame shown_;  // a copy of what is on show
  bool shown_valid_ = false;
  int shown_slot_ = -1;  // the phase on show, while the grid is unchanged
};

}  // namespace con::raster
