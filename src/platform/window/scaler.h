// SPDX-License-Identifier: MIT
// The raster shown in a window of any size: where the 4:3 picture sits (letterboxed in
// black) and its pixels, scaled nearest-neighbour so that glyph edges stay crisp.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "console/raster.h"

namespace con::window {

// A rectangle of pixels, of the raster or of the window.
using Box = raster::Area;

// The largest 4:3 box centred in a `width` x `height` output (empty for an empty output).
// 720x400 shown 4:3 is 720x540: the PC monitor's pixels are 1.35 times taller than wide.
Box letterbox(int width, int height);

// Which source pixel the destination pixel `d` of `dest` pixels shows, of `source` pixels
// (the one under the destination pixel's centre).
int source_of(int d, int dest, int source);

// Scales the raster (kWidth x kHeight RGBA) to `w` x `h` RGBA, rows top to bottom.
class Scaler {
 public:
  void resize(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  // `out` holds width() * height() * 4 bytes.
  void scale(std::span<const std::uint8_t> raster, std::span<std::uint8_t> out) const;
  // The part `region` of the scaled picture (within width() x height()), into `out` from its
  // first byte, rows `pitch` bytes apart.
  void scale(std::span<const std::uint8_t> raster, Box region, std::uint8_t* out, std::size_t pitch) const;
  // The pixels of the scaled picture that show the source pixels in `source`.
  Box shown_from(Box source) const;

 private:
  int w_ = 0;
  int h_ = 0;
  std::vector<int> columns_;  // source column of each destination column
  std::vector<int> rows_;     // source row of each destination row
};

}  // namespace con::window
