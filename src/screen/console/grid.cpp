// SPDX-License-Identifier: MIT
// The output rules of the text console: wrap after column 80, scroll past row 50, and the
// four control codes the console acts on.
#include "screen/console/grid.h"

#include <algorithm>

namespace con {

namespace {
// Turns a stream of bytes into cells and a cursor counted from 1. write() splits text at control
// codes, sending printable stretches to put_run() and the codes to put(). Both move past printed
// cells with advance(), which wraps through line_feed() and so may scroll.
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;

bool is_control(std::uint8_t ch) {
  // One bit per code; the range test comes first because shifting by 32 or more is undefined.
  constexpr unsigned kControls =
      1u << kBell | 1u << kBackspace | 1u << kLineFeed | 1u << kCarriageReturn;
  return ch <= kCarriageReturn && ((kControls >> ch) & 1u) != 0;
}
}  // namespace

Grid::Grid() { reset(); }

void Grid::reset() {
  // Set before clear(), which fills the cells with it.
  attr_ = 0x07;
  clear();
}

// A position off the grid is ignored whole, not clamped.
void Grid::move_cursor(int x, int y) {
  if (x < 1 || x > kCols || y < 1 || y > kRows) return;
  cx_ = x;
  cy_ = y;
}

void Grid::clear() {
  // One blank row, copied to the others: the farewell alone clears 1,480 screens.
  const auto first_row = cells_.begin() + kCols;
  std::fill(cells_.begin(), first_row, Cell{' ', attr_});
  for (auto row = first_row; row != cells_.end(); row += kCols)
    std::copy(cells_.begin(), first_row, row);
  cx_ = 1;
  cy_ = 1;
}

int Grid::write(std::string_view text, bool with_attribute) {
  int bells = 0;
  while (!text.empty()) {
    std::size_t run = 0;
    while (run < text.size() && !is_control(static_cast<std::uint8_t>(text[run]))) ++run;
    put_run({text.data(), run}, with_attribute);
    if (run == text.size()) break;
    if (put(static_cast<std::uint8_t>(text[run]), with_attribute) == Effect::Bell) ++bells;
    text.remove_prefix(run + 1);
  }
  return bells;
}

void Grid::put_run(std::string_view text, bool with_attribute) {
  while (!text.empty()) {
    // What fits on this row: at column 78 of 80, five characters split into 3 and 2.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kCols - cx_ + 1));
    Cell* cell = &cells_[index(cx_, cy_)];
    for (std::size_t k = 0; k < n; ++k) {
      cell[k].ch = static_cast<std::uint8_t>(text[k]);
      if (with_attribute) cell[k].attr = attr_;
    }
    text.remove_prefix(n);
    // Stops on the last cell written, so that advance() makes the final step and the wrap.
    cx_ += static_cast<int>(n) - 1;
    advance();
  }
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
      // Only moves: the cell keeps its character, and column 1 is a stop.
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
  // The column is kept; a carriage return is what resets it.
  if (cy_ < kRows)
    ++cy_;
  else
    scroll_up();
}

void Grid::scroll_up() {
  // Overlapping ranges are fine here, since the copy runs forward to a lower address.
  std::copy(cells_.begin() + kCols, cells_.end(), cells_.begin());
  // The new row takes the current attribute, even when the write leaves attributes alone.
  std::fill(cells_.end() - kCols, cells_.end(), Cell{' ', attr_});
}

}  // namespace con
