// SPDX-License-Identifier: MIT
// The too-small notice, laid out on a terminal of any size.
#include "platform/terminal/notice.h"

#include <algorithm>

namespace con::term {

// Builds a two-line message and centres it in a row-major buffer of cells, cutting what does not
// fit.
std::vector<std::string> small_terminal_notice(int cols, int rows) {
  // The literal is split because a hex escape would take the following A as another digit.
  return {"LA VENTANA ES MUY PEQUE\xA5" "A",
          "SE NECESITAN " + std::to_string(kMinCols) + "x" + std::to_string(kMinRows) +
              ", HAY " + std::to_string(cols) + "x" + std::to_string(rows)};
}

std::vector<Cell> notice_cells(int cols, int rows) {
  cols = std::max(cols, 0);
  rows = std::max(rows, 0);
  std::vector<Cell> cells(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows),
                          Cell{' ', kNoticeAttribute});
  const auto lines = small_terminal_notice(cols, rows);
  const int count = static_cast<int>(lines.size());
  // With 24 rows the gap is 1 and top is 10, so the lines land on rows 10 and 12; with 4 rows they
  // touch, on 1 and 2.
  const int gap = rows >= 2 * count + 1 ? 1 : 0;
  const int top = std::max(0, (rows - count - gap * (count - 1)) / 2);
  for (int i = 0; i < count && top + i * (1 + gap) < rows; ++i) {
    const std::string& text = lines[static_cast<std::size_t>(i)];
    // One byte is one column in code page 437; capping the width keeps left from going negative.
    const int width = std::min(cols, static_cast<int>(text.size()));
    const int left = (cols - width) / 2;
    Cell* row = &cells[static_cast<std::size_t>((top + i * (1 + gap)) * cols)];
    for (int k = 0; k < width; ++k)
      row[left + k].ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(k)]);
  }
  return cells;
}

}  // namespace con::term
