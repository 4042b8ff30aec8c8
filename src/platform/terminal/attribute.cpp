// SPDX-License-Identifier: MIT
// PC attribute bytes to terminal colours and attributes.
#include "platform/terminal/attribute.h"

#include <array>

#include "console/grid.h"
#include "console/palette.h"

namespace con::term {

namespace {

// The six levels of each channel of xterm's colour cube.
constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

constexpr int nearest_level(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    const int d = value - kCubeLevels[i];
    const int b = value - kCubeLevels[best];
    if (d * d < b * b) best = i;
  }
  return best;
}

constexpr std::array<int, 16> kCube = [] {
  std::array<int, 16> cube{};
  for (int pc = 0; pc < 16; ++pc) {
    const Rgb c = kVgaPalette[pc];
    cube[pc] = 16 + 36 * nearest_level(c.r) + 6 * nearest_level(c.g) + nearest_level(c.b);
  }
  return cube;
}();

}  // namespace

int ansi_colour(int pc) {
  // The PC puts blue at bit 0 and red at bit 2; ANSI the other way round.
  const int rgb = pc & 7;
  const int ansi = ((rgb & 1) << 2) | (rgb & 2) | ((rgb & 4) >> 2);
  return ansi | (pc & kBrightBit);
}

int cube_colour(int pc) { return kCube[static_cast<std::size_t>(pc & 15)]; }

int direct_colour(int pc, int indexed) {
  const Rgb c = kVgaPalette[static_cast<std::size_t>(pc & 15)];
  const int rgb = (c.r << 16) | (c.g << 8) | c.b;
  return rgb < indexed ? rgb | 0x000100 : rgb;
}

Style style_for(std::uint8_t attr, Palette palette, int indexed) {
  const Cell cell{' ', attr};
  const int fg = cell.foreground();
  const int bg = cell.background();
  Style style;
  style.blink = cell.blinks();
  switch (palette) {
    case Palette::Direct:
      style.fg = direct_colour(fg, indexed);
      style.bg = direct_colour(bg, indexed);
      break;
    case Palette::Cube:
      style.fg = cube_colour(fg);
      style.bg = cube_colour(bg);
      break;
    case Palette::Sixteen:
      style.fg = ansi_colour(fg);
      style.bg = ansi_colour(bg);
      break;
    case Palette::Eight:
      style.fg = ansi_colour(fg & ~kBrightBit);
      style.bg = ansi_colour(bg);
      style.bold = (fg & kBrightBit) != 0;
      break;
    case Palette::None:
      style.bold = (fg & kBrightBit) != 0;
      break;
  }
  return style;
}

Palette palette_for(int colours, bool rgb, int ansi_colours, bool vga) {
  if (rgb) {
    if (vga && colours >= 0x1000000) return Palette::Direct;
    // Only the low numbers are ANSI colours; the rest would go out as RGB values.
    colours = ansi_colours;
  }
  if (vga && colours >= 256) return Palette::Cube;
  if (colours >= 16) return Palette::Sixteen;
  if (colours >= 8) return Palette::Eight;
  return Palette::None;
}

}  // namespace con::term
