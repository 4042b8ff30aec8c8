// SPDX-License-Identifier: MIT
// Letterboxing and nearest-neighbour scaling of the raster, in whole numbers so that every
// device and every test gets the same pixels.
#include "platform/window/scaler.h"

#include <algorithm>
#include <cstring>

#include "console/raster.h"

namespace con::window {

Box letterbox(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  Box box;
  if (std::int64_t{width} * 3 <= std::int64_t{height} * 4) {
    box.w = width;
    box.h = static_cast<int>(std::int64_t{width} * 3 / 4);
  } else {
    box.h = height;
    box.w = static_cast<int>(std::int64_t{height} * 4 / 3);
  }
  box.x = (width - box.w) / 2;
  box.y = (height - box.h) / 2;
  return box;
}

int source_of(int d, int dest, int source) {
  // The centre of pixel d is d + 1/2 destination pixels in; in source pixels that is
  // (2d + 1) * source / (2 * dest).
  const std::int64_t centre = std::int64_t{2} * d + 1;
  const std::int64_t twice_dest = std::int64_t{2} * dest;
  return static_cast<int>(std::min<std::int64_t>(centre * source / twice_dest, source - 1));
}

void Scaler::resize(int w, int h) {
  w_ = std::max(w, 0);
  h_ = std::max(h, 0);
  columns_.resize(static_cast<std::size_t>(w_));
  rows_.resize(static_cast<std::size_t>(h_));
  for (int x = 0; x < w_; ++x) columns_[static_cast<std::size_t>(x)] = source_of(x, w_, raster::kWidth);
  for (int y = 0; y < h_; ++y) rows_[static_cast<std::size_t>(y)] = source_of(y, h_, raster::kHeight);
}

namespace {

// The destination span [first, last) whose sources fall in [from, to), in a map that only
// grows.
std::pair<int, int> span_of(const std::vector<int>& map, int from, int to) {
  const auto first = std::lower_bound(map.begin(), map.end(), from);
  const auto last = std::lower_bound(first, map.end(), to);
  return {static_cast<int>(first - map.begin()), static_cast<int>(last - map.begin())};
}

}  // namespace

Box Scaler::shown_from(Box source) const {
  const auto [x0, x1] = span_of(columns_, source.x, source.x + source.w);
  const auto [y0, y1] = span_of(rows_, source.y, source.y + source.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

void Scaler::scale(std::span<const std::uint8_t> raster, std::span<std::uint8_t> out) const {
  const std::size_t pitch = static_cast<std::size_t>(w_) * raster::kBytesPerPixel;
  if (out.size() < pitch * static_cast<std::size_t>(h_)) return;
  scale(raster, Box{0, 0, w_, h_}, out.data(), pitch);
}

void Scaler::scale(std::span<const std::uint8_t> raster, Box region, std::uint8_t* out,
                   std::size_t pitch) const {
  const std::size_t src_pitch = std::size_t{raster::kWidth} * raster::kBytesPerPixel;
  if (raster.size() < raster::kFrameBytes) return;
  region.w = std::min(region.w, w_ - region.x);
  region.h = std::min(region.h, h_ - region.y);
  if (region.x < 0 || region.y < 0 || region.w <= 0 || region.h <= 0) return;
  const std::size_t bytes = static_cast<std::size_t>(region.w) * 4;
  int previous = -1;
  for (int y = 0; y < region.h; ++y) {
    std::uint8_t* row = out + pitch * static_cast<std::size_t>(y);
    const int sy = rows_[static_cast<std::size_t>(region.y + y)];
    if (sy == previous) {  // a source row shown twice: copy the row just made
      std::memcpy(row, row - pitch, bytes);
      continue;
    }
    previous = sy;
    const std::uint8_t* line = raster.data() + src_pitch * static_cast<std::size_t>(sy);
    for (int x = 0; x < region.w; ++x) {
      const auto column = static_cast<std::size_t>(columns_[static_cast<std::size_t>(region.x + x)]);
      std::memcpy(row + std::size_t{4} * static_cast<std::size_t>(x), line + 4 * column, 4);
    }
  }
}

}  // namespace con::window
