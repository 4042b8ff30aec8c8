// SPDX-License-Identifier: MIT
// The output rules of the text console: wrap after column 80, scroll past row 50, and the
// four control codes the console acts on.
#include "console/grid.h"

#include <algorithm>

#include "console/key.h"

namespace con {

Grid::Grid() { reset(); }

void Grid::reset() {
  attr_ = 0x07;
  clear();
}

bool Grid::any_blinks() const {
  return std::any_of(cells_.begin(), cells_.end(), [](const Cell& c) { return c.blinks(); });
}

void Grid::move_cursor(int x, int y) {
  if (x < 1 || x > kCols || y < 1 || y > kRows) return;
  cx_ = x;
  cy_ = y;
}

void Grid::clear() {
  cells_.fill(Cell{' ', attr_});
  cx_ = 1;
  cy_ = 1;
}

Effect Grid::put(std::uint8_t ch, bool with_attribute) {
  switch (ch) {
    case kLineFeed:
      line_feed();
      return Effect::None;
    case kCarriageReturn:
      cx_ = 1;
      return Effect::None;
    case kBackspace:
      if (cx_ > 1) --cx_;
      return Effect::None;
    case kBell:
      return Effect::Bell;
    default:
      break;
  }
  Cell& cell = cells_[index(cx_, cy_)];
  cell.ch = ch;
  if (with_attribute) cell.attr = attr_;
  advance();
  return Effect::None;
}

void Grid::advance() {
  if (++cx_ > kCols) {
    cx_ = 1;
    line_feed();
  }
}

void Grid::line_feed() {
  if (cy_ < kRows)
    ++cy_;
  else
    scroll_up();
}

void Grid::scroll_up() {
  std::copy(cells_.begin() + kCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kCols, cells_.end(), Cell{' ', attr_});
}

}  // namespace con
