// SPDX-License-Identifier: MIT
// The cells a frame changes, and the stretch of each row that carries them.
#include "platform/terminal/screen_diff.h"

#include <algorithm>

namespace con::term {

// Compares each new frame with the cells remembered from the last one, updates that memory in
// place and reports one stretch per changed row; blanks that look alike count as unchanged.
bool is_blank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0x00 || cell.ch == 0xFF; }

Cell to_show(const Cell& want, const Cell& shown) {
  if (is_blank(want) && is_blank(shown) && want.background() == shown.background()) return shown;
  return want;
}

std::span<const Stretch> ScreenDiff::next(const Grid& screen, int rows) {
  changed_.clear();
  const bool fresh = shown_.empty();
  // These default cells are placeholders, not what the terminal shows, so rows below `rows` stay
  // unknown: call forget() before a later call with more rows.
  if (fresh) shown_.resize(static_cast<std::size_t>(Grid::kCols * Grid::kRows));
  differs_.assign(static_cast<std::size_t>(Grid::kCols * Grid::kRows), fresh ? 1 : 0);
  const int rows_shown = std::clamp(rows, 0, Grid::kRows);
  for (int y = 0; y < rows_shown; ++y) {
    Cell* shown = &shown_[static_cast<std::size_t>(y * Grid::kCols)];
    std::uint8_t* differs = &differs_[static_cast<std::size_t>(y * Grid::kCols)];
    // An unchanged row keeps first > last and yields no stretch; changes at columns 3 and 7 give
    // col 3, count 5.
    int first = fresh ? 0 : Grid::kCols;
    int last = fresh ? Grid::kCols - 1 : -1;
    for (int x = 0; x < Grid::kCols; ++x) {
      const Cell want = screen.at(x + 1, y + 1);
      const Cell cell = fresh ? want : to_show(want, shown[x]);
      if (shown[x] != cell) {
        first = std::min(first, x);
        last = std::max(last, x);
        differs[x] = 1;
      }
      shown[x] = cell;
    }
    if (first <= last) changed_.push_back({y, first, last - first + 1});
  }
  // The span views changed_, so the following next() invalidates it.
  return changed_;
}

}  // namespace con::term
