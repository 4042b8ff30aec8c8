// SPDX-License-Identifier: MIT
// Draws the text grid as the VGA's 80x50 text mode: 9x8 cells, the palette, blink and cursor.
#include "console/raster.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "console/font.h"
#include "console/palette.h"

namespace con::raster {

namespace {

// A pixel as it lies in memory (R, G, B, A), read as one native word.
std::uint32_t pixel(Rgb c) {
  const std::uint8_t bytes[4] = {c.r, c.g, c.b, 255};
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Each glyph row widened to the nine dots of the character clock, bit 8 leftmost. The line
// graphics codes 0xC0-0xDF repeat their eighth dot in the ninth so that lines join; all
// others leave it blank.
struct WideFont {
  std::array<std::array<std::uint16_t, kCellHeight>, 256> rows{};
  WideFont() {
    for (int code = 0; code < 256; ++code) {
      const bool line_graphics = code >= 0xC0 && code <= 0xDF;
      for (int r = 0; r < kCellHeight; ++r) {
        const unsigned bits = kFont[code][r];
        rows[code][r] = static_cast<std::uint16_t>(bits << 1 | (line_graphics ? bits & 1 : 0));
      }
    }
  }
};

const WideFont& wide_font() {
  static const WideFont font;
  return font;
}

// For every 9-dot pattern, a mask word per dot: all ones where the foreground shows.
struct DotMasks {
  std::array<std::array<std::uint32_t, kCellWidth>, 512> of{};
  DotMasks() {
    for (int pattern = 0; pattern < 512; ++pattern)
      for (int dot = 0; dot < kCellWidth; ++dot)
        of[pattern][dot] = (pattern >> (kCellWidth - 1 - dot)) & 1 ? ~std::uint32_t{0} : 0;
  }
};

const DotMasks& dot_masks() {
  static const DotMasks masks;
  return masks;
}

struct Colours {
  std::uint32_t fg;
  std::uint32_t bg;
};

// Foreground bits 0-3, background bits 4-6; with blink enabled, bit 7 blinks the character
// (hidden: drawn in the background colour) rather than brightening the background.
Colours colours_of(const Cell& cell, bool blink_shown) {
  const std::uint32_t bg = pixel(kVgaPalette[cell.background()]);
  const bool hidden = cell.blinks() && !blink_shown;
  return {hidden ? bg : pixel(kVgaPalette[cell.foreground()]), bg};
}

void put_row(std::uint8_t* out, unsigned pattern, Colours c) {
  const auto& mask = dot_masks().of[pattern];
  const std::uint32_t diff = c.fg ^ c.bg;
  for (int d = 0; d < kCellWidth; ++d) {
    const std::uint32_t dot = c.bg ^ (diff & mask[d]);
    std::memcpy(out + d * kBytesPerPixel, &dot, sizeof dot);
  }
}

}  // namespace

void draw(const Grid& grid, Phase phase, std::span<std::uint8_t> rgba) {
  if (rgba.size() < kFrameBytes) return;
  const auto& font = wide_font().rows;
  constexpr std::size_t kRowBytes = std::size_t{kWidth} * kBytesPerPixel;
  constexpr std::size_t kCellBytes = std::size_t{kCellWidth} * kBytesPerPixel;

  std::array<Colours, Grid::kCols> colours;
  for (int y = 1; y <= Grid::kRows; ++y) {
    for (int x = 1; x <= Grid::kCols; ++x)
      colours[x - 1] = colours_of(grid.at(x, y), phase.blink_shown);
    std::uint8_t* const top = rgba.data() + (y - 1) * kCellHeight * kRowBytes;
    for (int r = 0; r < kCellHeight; ++r) {
      std::uint8_t* out = top + r * kRowBytes;
      for (int x = 1; x <= Grid::kCols; ++x, out += kCellBytes)
        put_row(out, font[grid.at(x, y).ch][r], colours[x - 1]);
    }
  }

  // The underline cursor in the cell's foreground colour, across the whole 9-dot character
  // clock: the VGA forces the cursor's scan lines to foreground for every dot of the cell,
  // the ninth included. It shows over a blinking character in either blink phase.
  if (phase.cursor_on) {
    const int x = grid.cursor_x();
    const int y = grid.cursor_y();
    const Colours c = colours_of(grid.at(x, y), true);
    for (int r = kCursorFirstRow; r < kCellHeight; ++r)
      put_row(rgba.data() + ((y - 1) * kCellHeight + r) * kRowBytes + (x - 1) * kCellBytes,
              0x1FF, c);
  }
}

Area changed_area(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after, Area within) {
  if (before.size() < kFrameBytes || after.size() < kFrameBytes) return kWholeFrame;
  constexpr std::size_t kRowBytes = std::size_t{kWidth} * kBytesPerPixel;
  // From the area's left edge on, `span` bytes of each row.
  const std::size_t left_edge = std::size_t{kBytesPerPixel} * static_cast<std::size_t>(within.x);
  const std::size_t span = std::size_t{kBytesPerPixel} * static_cast<std::size_t>(within.w);
  const std::uint8_t* a = &before[left_edge];
  const std::uint8_t* b = &after[left_edge];
  int top = -1;
  int bottom = -1;
  for (int y = within.y; y < within.y + within.h; ++y) {
    if (std::memcmp(a + y * kRowBytes, b + y * kRowBytes, span) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  if (top < 0) return {};
  int left = within.w;
  int right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* ra = a + y * kRowBytes;
    const std::uint8_t* rb = b + y * kRowBytes;
    int x = 0;
    while (x < left && std::memcmp(ra + x * kBytesPerPixel, rb + x * kBytesPerPixel, kBytesPerPixel) == 0) ++x;
    left = std::min(left, x);
    int r = within.w - 1;
    while (r > right && std::memcmp(ra + r * kBytesPerPixel, rb + r * kBytesPerPixel, kBytesPerPixel) == 0) --r;
    right = std::max(right, r);
  }
  return {within.x + left, top, right - left + 1, bottom - top + 1};
}

}  // namespace con::raster
