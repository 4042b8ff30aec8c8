// SPDX-License-Identifier: MIT
// The frames of one screen, drawn once per phase of its blink and cursor, and the part of
// the canvas each change needs: a blinking cursor repaints one cell, not the whole frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "console/grid.h"
#include "console/raster.h"

namespace con::web {

using Rect = raster::Area;

class FrameCache {
 public:
  struct Update {
    const std::uint8_t* rgba;  // the whole new frame
    Rect changed;              // where it differs from the frame shown before
  };
  // The frame of `grid` in `phase`, and what changed since the last call.
  Update show(const Grid& grid, raster::Phase phase);
  // Forgets what is on the canvas: the next show repaints it all.
  void invalidate() {
    shown_valid_ = false;
    shown_slot_ = -1;
  }

 private:
  static int slot(raster::Phase phase) { return (phase.blink_shown ? 2 : 0) + (phase.cursor_on ? 1 : 0); }

  Grid grid_;
  bool grid_valid_ = false;
  // Allocated when first needed and never cleared: the first page load waits for none of
  // the 5.8 MB that clearing all of them costs.
  using Frame = std::unique_ptr<std::uint8_t[]>;
  std::array<Frame, 4> frames_;  // by slot()
  std::array<bool, 4> drawn_{};
  Frame shown_;  // a copy of the canvas
  bool shown_valid_ = false;
  int shown_slot_ = -1;  // the phase on the canvas, while the grid is unchanged
};

}  // namespace con::web
