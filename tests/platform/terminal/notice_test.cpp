// SPDX-License-Identifier: MIT
// The notice shown instead of the game on a terminal too small for it: its text, and its
// layout on terminals from roomy to absurd.
#include "platform/terminal/notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace con::term {
namespace {

TEST(SmallTerminalNoticeTest, GivesTheSizeNeededAndTheSizeThereIs) {
  const auto lines = small_terminal_notice(60, 20);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "LA VENTANA ES MUY PEQUE\xA5" "A");
  EXPECT_EQ(lines[1], "SE NECESITAN 80x40, HAY 60x20");
}

// The notice's cells as text, one string a row; every cell must be in the notice's colours.
std::vector<std::string> as_text(const std::vector<Cell>& cells, int cols) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i % static_cast<std::size_t>(cols) == 0) rows.emplace_back();
    rows.back() += static_cast<char>(cells[i].ch);
    EXPECT_EQ(cells[i].attr, kNoticeAttribute) << "cell " << i;
  }
  return rows;
}

TEST(SmallTerminalNoticeTest, LinesCentredWithABlankRowBetweenWhereItFits) {
  const std::string blank30(30, ' ');
  const struct {
    const char* what;
    int cols, rows;
    std::vector<std::string> screen;
  } cases[] = {
      {"room for the gap", 30, 5,
       {blank30,
        "  LA VENTANA ES MUY PEQUE\xA5" "A   ",
        blank30,
        " SE NECESITAN 80x40, HAY 30x5 ",
        blank30}},
      {"no room for the gap", 30, 2,
       {"  LA VENTANA ES MUY PEQUE\xA5" "A   ",
        " SE NECESITAN 80x40, HAY 30x2 "}},
      {"one row: the first line only", 30, 1, {"  LA VENTANA ES MUY PEQUE\xA5" "A   "}},
      {"narrower than the lines: cut off", 10, 2, {"LA VENTANA", "SE NECESIT"}},
      {"one cell", 1, 1, {"L"}},
      {"nothing at all", 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto cells = notice_cells(c.cols, c.rows);
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.cols * c.rows));
    if (c.cols > 0) {
      EXPECT_EQ(as_text(cells, c.cols), c.screen);
    }
  }
}

TEST(SmallTerminalNoticeTest, ATallTerminalHasTheNoticeInItsMiddle) {
  const auto screen = as_text(notice_cells(79, 100), 79);
  ASSERT_EQ(screen.size(), 100u);
  for (int y = 0; y < 100; ++y) {
    SCOPED_TRACE(y);
    const bool text = y == 48 || y == 50;  // (100 - 3) / 2 = 48, then one blank row
    EXPECT_EQ(screen[static_cast<std::size_t>(y)].find_first_not_of(' ') != std::string::npos, text);
  }
  EXPECT_EQ(screen[50].substr(24, 30), "SE NECESITAN 80x40, HAY 79x100");  // (79 - 30) / 2
}

}  // namespace
}  // namespace con::term
