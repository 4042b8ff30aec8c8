// SPDX-License-Identifier: MIT
// The 80x50 text screen as a VGA card shows it: 720x400 pixels, cells of 9x8 with 8x8
// glyphs of code page 437, the VGA palette, the blink attribute and the underline cursor.
// Pure: the devices that show pixels (the window, the page) only present what this draws.
#pragma once

#include <cstdint>
#include <span>

#include "console/grid.h"
#include "console/phase.h"

namespace con::raster {

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 8;
inline constexpr int kWidth = Grid::kCols * kCellWidth;    // 720
inline constexpr int kHeight = Grid::kRows * kCellHeight;  // 400
inline constexpr int kBytesPerPixel = 4;                   // R, G, B, A
inline constexpr std::size_t kFrameBytes = std::size_t{kWidth} * kHeight * kBytesPerPixel;
// The underline cursor: the cell's last two pixel rows, the BIOS cursor of 8-line characters.
inline constexpr int kCursorFirstRow = 6;
inline constexpr int kCursorRows = kCellHeight - kCursorFirstRow;

// A rectangle of the frame's pixels.
struct Area {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const Area&) const = default;
};
inline constexpr Area kWholeFrame{0, 0, kWidth, kHeight};

// The smallest area holding every pixel where two frames differ (empty when none): what a
// device that keeps the last frame needs to send again. A span shorter than a frame counts
// as changed everywhere. Only the pixels `within` are compared, where the caller knows that
// nothing outside can differ.
Area changed_area(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
                  Area within = kWholeFrame);

// The pixels of the cell at (x, y), counted from 1.
inline constexpr Area cell_area(int x, int y) {
  return {(x - 1) * kCellWidth, (y - 1) * kCellHeight, kCellWidth, kCellHeight};
}

// Draws `grid` into `rgba` (kFrameBytes: rows top to bottom, R G B A per pixel, A = 255).
// A span smaller than kFrameBytes is left untouched.
void draw(const Grid& grid, Phase phase, std::span<std::uint8_t> rgba);

}  // namespace con::raster
