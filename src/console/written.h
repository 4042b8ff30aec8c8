// SPDX-License-Identifier: MIT
// A write of the game read back as it lands on the grid: which codes show as nothing, which
// only decorate, and where the cursor goes as the write moves it. Read the same way by the
// transcript (the lines it takes down) and the recap (the cells a picture covers), so that
// both put a character where the grid did.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/grid.h"
#include "console/key.h"

namespace con::written {

// The codes that show as nothing: the blank, and 0 and 255, which show as blanks too.
inline bool blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

// Shades, box drawing and blocks: frames, card outlines, the loading bar, the farewell.
inline bool decorates(std::uint8_t ch) { return ch >= 0xB0 && ch <= 0xDF; }

// The grid acts on these instead of showing them: the cursor moves (or the bell rings), so
// whatever follows is elsewhere.
inline bool control(std::uint8_t ch) {
  return ch == kBell || ch == kBackspace || ch == kLineFeed || ch == kCarriageReturn;
}

// Past `characters` shown from (x, y): the grid wraps after the last column to the next row.
inline void advance(int& x, int& y, std::size_t characters) {
  x += static_cast<int>(characters);
  while (x > Grid::kCols) {
    x -= Grid::kCols;
    ++y;
  }
}

// A control code's move: down a row, back to the first column, back one column but not past
// the first; the bell moves nothing.
inline void move(int& x, int& y, std::uint8_t control) {
  if (control == kLineFeed) ++y;
  if (control == kCarriageReturn) x = 1;
  if (control == kBackspace && x > 1) --x;
}

}  // namespace con::written
