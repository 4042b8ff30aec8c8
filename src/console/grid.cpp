// SPDX-License-Identifier: MIT
// The output rules of the text console: wrap after column 80, scroll past row 50, and the
// four control codes the console acts on.
#include "console/grid.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "console/key.h"

namespace con {

namespace {
bool is_control(std::uint8_t ch) {
  constexpr unsigned kControls =
      1u << kBell | 1u << kBackspace | 1u << kLineFeed | 1u << kCarriageReturn;
  return ch <= kCarriageReturn && ((kControls >> ch) & 1u) != 0;
}
}  // namespace

Grid::Grid() { reset(); }

void Grid::assign(std::span<const Cell, kCols * kRows> cells) {
  ++revision_;
  std::copy(cells.begin(), cells.end(), cells_.begin());
}

void Grid::reset() {
  attr_ = 0x07;
  clear();
}

bool Grid::any_blinks() const {
  return std::any_of(cells_.begin(), cells_.end(), [](const Cell& c) { return c.blinks(); });
}

void Grid::move_cursor(int x, int y) {
  if (x < 1 || x > kCols || y < 1 || y > kRows) return;
  ++revision_;
  cx_ = x;
  cy_ = y;
}

void Grid::clear() {
  // One blank row, then the rows done so far copied onto the next ones (1, 2, 4... rows): a
  // few block copies in place of 4,000 stores, which the farewell's 1,480 clears add up.
  ++revision_;
  std::fill(cells_.begin(), cells_.begin() + kCols, Cell{' ', attr_});
  for (std::size_t done = kCols; done < cells_.size(); done *= 2)
    std::copy_n(cells_.begin(), std::min(done, cells_.size() - done), cells_.begin() + done);
  cx_ = 1;
  cy_ = 1;
}

int Grid::write(std::string_view text, bool with_attribute) {
  ++revision_;
  int bells = 0;
  while (!text.empty()) {
    const std::size_t n = put_run(text, with_attribute);
    text.remove_prefix(n);
    if (n == 0) {
      if (put(static_cast<std::uint8_t>(text.front()), with_attribute) == Effect::Bell) ++bells;
      text.remove_prefix(1);
    }
  }
  return bells;
}

std::size_t Grid::put_run(std::string_view text, bool with_attribute) {
  const auto room = static_cast<std::size_t>(kCols - cx_ + 1);
  const std::size_t limit = text.size() < room ? text.size() : room;
  Cell* const cell = &cells_[index(cx_, cy_)];
  const std::uint8_t attr = attr_;
  std::size_t n = 0;
  for (; n < limit; ++n) {
    const auto ch = static_cast<std::uint8_t>(text[n]);
    if (is_control(ch)) break;
    if (with_attribute)
      cell[n] = Cell{ch, attr};
    else
      cell[n].ch = ch;
  }
  if (n == 0) return 0;
  cx_ += static_cast<int>(n) - 1;
  advance();
  return n;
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

// Two bytes a cell and nothing between them, so that equal cells are equal bytes.
static_assert(sizeof(Cell) == 2 && std::has_unique_object_representations_v<Cell>);

bool Grid::operator==(const Grid& other) const {
  return cx_ == other.cx_ && cy_ == other.cy_ && attr_ == other.attr_ &&
         std::memcmp(cells_.data(), other.cells_.data(), sizeof cells_) == 0;
}

}  // namespace con
