// SPDX-License-Identifier: MIT
// The 80x50 text screen as a VGA card shows it: 720x400 pixels, cells of 9x8 with 8x8
// glyphs of code page 437, the VGA palette, the blink attribute and the underline cursor.
// Pure: the backends that show pixels (the window, the page) only present what this draws.
#pragma once

#include <cstdint>
#include <span>

#include "console/grid.h"

namespace con::raster {

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 8;
inline constexpr int kWidth = Grid::kCols * kCellWidth;    // 720
inline constexpr int kHeight = Grid::kRows * kCellHeight;  // 400
inline constexpr int kBytesPerPixel = 4;                   // R, G, B, A
inline constexpr std::size_t kFrameBytes = std::size_t{kWidth} * kHeight * kBytesPerPixel;

// What changes with time on a VGA text screen, counted in frames of its 70 Hz display.
struct Phase {
  bool blink_shown = true;  // characters with the blink bit are drawn (else only background)
  bool cursor_on = false;   // the underline cursor is drawn at the grid's cursor
  bool operator==(const Phase&) const = default;
};

// The phase `elapsed_ms` after the screen was first shown. `cursor` is whether the cursor
// is shown at all (while a line is typed). Blink flips every 32 frames (457 ms), the cursor
// every 16 (229 ms).
Phase phase_at(std::int64_t elapsed_ms, bool cursor);

// Milliseconds from `elapsed_ms` until the phase next changes (for a backend's wait).
std::int64_t ms_to_next_phase(std::int64_t elapsed_ms, bool cursor);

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
// backend that keeps the last frame needs to send again. A span shorter than a frame counts
// as changed everywhere.
Area changed_area(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after);

// Draws `grid` into `rgba` (kFrameBytes: rows top to bottom, R G B A per pixel, A = 255).
// A span smaller than kFrameBytes is left untouched.
void draw(const Grid& grid, Phase phase, std::span<std::uint8_t> rgba);

}  // namespace con::raster
