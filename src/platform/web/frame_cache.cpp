// SPDX-License-Identifier: MIT
// Frames drawn once per phase, and the rectangle of pixels that changed.
#include "platform/web/frame_cache.h"

#include <algorithm>
#include <cstring>

namespace con::web {

namespace {
constexpr std::size_t kRowBytes = std::size_t{raster::kWidth} * raster::kBytesPerPixel;
}

namespace {
// Uninitialised on purpose: every byte is drawn or copied before it is read.
std::unique_ptr<std::uint8_t[]> new_frame() { return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[raster::kFrameBytes]); }
}  // namespace

FrameCache::Update FrameCache::show(const Grid& grid, raster::Phase phase) {
  if (!grid_valid_ || !(grid == grid_)) {
    grid_ = grid;
    grid_valid_ = true;
    drawn_.fill(false);
    shown_slot_ = -1;
  }
  const int s = slot(phase);
  if (shown_valid_ && s == shown_slot_) return {frames_[s].get(), {}};
  if (!frames_[s]) frames_[s] = new_frame();
  std::uint8_t* const frame = frames_[s].get();
  if (!drawn_[s]) {
    raster::draw(grid, phase, {frame, raster::kFrameBytes});
    drawn_[s] = true;
  }
  if (!shown_) shown_ = new_frame();
  Rect changed{0, 0, raster::kWidth, raster::kHeight};
  if (shown_valid_) changed = raster::changed_area({shown_.get(), raster::kFrameBytes}, {frame, raster::kFrameBytes});
  for (int y = changed.y; y < changed.y + changed.h; ++y) {
    const std::size_t at = y * kRowBytes + std::size_t{4} * changed.x;
    std::memcpy(shown_.get() + at, frame + at, std::size_t{4} * changed.w);
  }
  shown_valid_ = true;
  shown_slot_ = s;
  return {frame, changed};
}

}  // namespace con::web
