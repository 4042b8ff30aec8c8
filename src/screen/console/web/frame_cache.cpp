// Frames drawn once per phase, and the rectangle of pixels that changed.
#include "screen/console/web/frame_cache.h"

#include <algorithm>
#include <cstring>

namespace con::web {

namespace {
// The size of one picture row in bytes, widened to std::size_t first so that the offsets built on
// it are computed in that type.
constexpr std::size_t kRowBytes = std::size_t{raster::kWidth} * raster::kBytesPerPixel;
}

// Whole rows are compared first to find top and bottom, then only those rows are scanned for
// columns. Pixels differing at (5, 2) and (9, 4) give {5, 2, 5, 3}; equal pictures give an empty
// rectangle.
Rect changed_rect(const std::uint8_t* a, const std::uint8_t* b) {
  int top = -1, bottom = -1;
  for (int y = 0; y < raster::kHeight; ++y) {
    if (std::memcmp(a + y * kRowBytes, b + y * kRowBytes, kRowBytes) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  if (top < 0) return {};
  int left = raster::kWidth, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* ra = a + y * kRowBytes;
    const std::uint8_t* rb = b + y * kRowBytes;
    int x = 0;
    while (x < left && std::memcmp(ra + x * 4, rb + x * 4, 4) == 0) ++x;
    // Each scan stops at the bound found so far, so an unchanged row in between moves neither
    // side.
    left = std::min(left, x);
    int r = raster::kWidth - 1;
    while (r > right && std::memcmp(ra + r * 4, rb + r * 4, 4) == 0) --r;
    right = std::max(right, r);
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

FrameCache::FrameCache() : shown_(raster::kFrameBytes) {
  for (auto& f : frames_) f.resize(raster::kFrameBytes);
}

FrameCache::Update FrameCache::show(const Grid& grid, raster::Phase phase) {
  if (!grid_valid_ || !(grid == grid_)) {
    grid_ = grid;
    grid_valid_ = true;
    drawn_.fill(false);
    // No slot matches -1, so the shortcut below cannot return a picture of the old grid. shown_
    // stays valid, as the next comparison needs it.
    shown_slot_ = -1;
  }
  const int s = slot(phase);
  if (shown_valid_ && s == shown_slot_) return {frames_[s].data(), {}};
  std::vector<std::uint8_t>& frame = frames_[s];
  if (!drawn_[s]) {
    raster::draw(grid, phase, frame);
    drawn_[s] = true;
  }
  Rect changed{0, 0, raster::kWidth, raster::kHeight};
  if (shown_valid_) changed = changed_rect(shown_.data(), frame.data());
  // Outside the rectangle both pictures already agree, so copying this part makes shown_ equal to
  // the whole frame.
  for (int y = changed.y; y < changed.y + changed.h; ++y) {
    const std::size_t at = y * kRowBytes + std::size_t{4} * changed.x;
    std::memcpy(shown_.data() + at, frame.data() + at, std::size_t{4} * changed.w);
  }
  shown_valid_ = true;
  shown_slot_ = s;
  return {frame.data(), changed};
}

}  // namespace con::web
