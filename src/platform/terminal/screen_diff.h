// SPDX-License-Identifier: MIT
// What a frame changes on the terminal: the cells the terminal shows, kept from frame to
// frame, and for each row the one stretch of cells to send. Pure: no curses, no I/O.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "console/grid.h"

namespace con::term {

// Cells `col` to `col + count - 1` of terminal row `row`, both counted from 0.
struct Stretch {
  int row = 0;
  int col = 0;
  int count = 0;
  bool operator==(const Stretch&) const = default;
};

bool is_blank(const Cell& cell);

// What the terminal is to show for `want` where it shows `shown`. A blank shows nothing of
// its foreground or blink, so a blank over a blank of the same background stays as it is:
// a clear in a new colour then costs nothing.
Cell to_show(const Cell& want, const Cell& shown);

class ScreenDiff {
 public:
  // The terminal may show anything (a new size, a repaint, another program had it): the
  // next frame sends every cell.
  void forget() { shown_.clear(); }

  // Takes in `screen`, of which the terminal shows the top `rows` rows, and gives the
  // stretch to send of each row that changed, top to bottom. One stretch a row, from its
  // first changed cell to its last: the cells between that stayed are the encoder's to
  // skip or send again.
  std::span<const Stretch> next(const Grid& screen, int rows);

  // The cells of terminal row `row` as the terminal is to show them: what a stretch sends.
  const Cell* row(int row) const { return &shown_[static_cast<std::size_t>(row * Grid::kCols)]; }
  // Whether the last next() changed the cell at terminal row `row`, column `col`.
  bool changed(int row, int col) const {
    return differs_[static_cast<std::size_t>(row * Grid::kCols + col)] != 0;
  }

 private:
  std::vector<Cell> shown_;            // row by row; empty while nothing is known
  std::vector<std::uint8_t> differs_;  // by cell, as shown_
  std::vector<Stretch> changed_;
};

}  // namespace con::term
