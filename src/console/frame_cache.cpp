// SPDX-License-Identifier: MIT
// Frames drawn once per phase, and the rectangle of pixels that changed.
#include "console/frame_cache.h"

#include <cstring>

namespace con::raster {

namespace {

constexpr std::size_t kRowBytes = std::size_t{kWidth} * kBytesPerPixel;

// Uninitialised on purpose: every byte is drawn or copied before it is read.
std::unique_ptr<std::uint8_t[]> new_frame() { return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[kFrameBytes]); }

}  // namespace

FrameCache::Update FrameCache::show(const Grid& grid, Phase phase) {
  const bool same_grid = grid_valid_ && grid == grid_;
  if (!same_grid) {
    grid_ = grid;
    grid_valid_ = true;
    blinks_ = grid.any_blinks();
    drawn_.fill(false);
    shown_slot_ = -1;
  }
  const int s = slot(phase);
  if (shown_valid_ && s == shown_slot_) return {frames_[s].get(), {}};
  if (!frames_[s]) frames_[s] = new_frame();
  std::uint8_t* const frame = frames_[s].get();
  if (!drawn_[s]) {
    draw(grid, phase, {frame, kFrameBytes});
    drawn_[s] = true;
  }
  if (!shown_) shown_ = new_frame();
  Area changed = kWholeFrame;
  if (shown_valid_) {
    const Area within = same_grid && !blinks_ ? cell_area(grid.cursor_x(), grid.cursor_y()) : kWholeFrame;
    changed = changed_area({shown_.get(), kFrameBytes}, {frame, kFrameBytes}, within);
  }
  for (int y = changed.y; y < changed.y + changed.h; ++y) {
    const std::size_t at = y * kRowBytes + std::size_t{kBytesPerPixel} * changed.x;
    std::memcpy(shown_.get() + at, frame + at, std::size_t{kBytesPerPixel} * changed.w);
  }
  shown_valid_ = true;
  shown_slot_ = s;
  return {frame, changed};
}

}  // namespace con::raster
