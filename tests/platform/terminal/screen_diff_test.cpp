// SPDX-License-Identifier: MIT
// What a frame sends: the stretch of each changed row, blanks that need not be sent, and a
// screen that must be sent whole.
#include "platform/terminal/screen_diff.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace con::term {
namespace {

struct Put {
  int x, y;  // grid positions, from 1
  std::uint8_t ch;
  std::uint8_t attr;
};

Grid with(std::initializer_list<Put> puts) {
  Grid grid;
  for (const Put& p : puts) {
    grid.move_cursor(p.x, p.y);
    grid.set_attribute(p.attr);
    grid.put_attributed(p.ch);
  }
  return grid;
}

std::vector<Stretch> stretches(std::span<const Stretch> s) { return {s.begin(), s.end()}; }

TEST(ScreenDiffTest, AFrameSendsOneStretchARowFromItsFirstChangeToItsLast) {
  const struct {
    const char* what;
    std::initializer_list<Put> before;  // the frame the terminal shows
    std::initializer_list<Put> after;
    int rows;  // rows the terminal has
    std::vector<Stretch> sent;
  } cases[] = {
      {"nothing changed", {{5, 5, 'A', 0x1E}}, {{5, 5, 'A', 0x1E}}, 50, {}},
      {"one cell", {}, {{10, 5, 'A', 0x07}}, 50, {{4, 9, 1}}},
      {"first and last column", {}, {{1, 3, 'A', 0x07}, {80, 3, 'B', 0x07}}, 50, {{2, 0, 80}}},
      {"two cells far apart: one stretch between them", {},
       {{3, 7, 'x', 0x07}, {70, 7, 'y', 0x07}}, 50, {{6, 2, 68}}},
      {"rows apart, top to bottom", {}, {{2, 9, 'b', 0x07}, {4, 2, 'a', 0x07}}, 50,
       {{1, 3, 1}, {8, 1, 1}}},
      {"a colour change alone", {{6, 1, 'A', 0x07}}, {{6, 1, 'A', 0x0C}}, 50, {{0, 5, 1}}},
      {"a letter cleared to a blank", {{6, 1, 'A', 0x07}}, {}, 50, {{0, 5, 1}}},
      {"a blank in a new foreground costs nothing", {}, {{6, 1, ' ', 0x0E}}, 50, {}},
      {"a blank that blinks costs nothing", {}, {{6, 1, ' ', 0x87}}, 50, {}},
      {"code 255 over a blank costs nothing", {}, {{6, 1, 0xFF, 0x0A}}, 50, {}},
      {"a blank in a new background is sent", {}, {{6, 1, ' ', 0x17}}, 50, {{0, 5, 1}}},
      {"a row the terminal lacks is not sent", {}, {{1, 45, 'A', 0x07}, {1, 40, 'B', 0x07}},
       40, {{39, 0, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenDiff diff;
    diff.next(with(c.before), c.rows);
    EXPECT_EQ(stretches(diff.next(with(c.after), c.rows)), c.sent);
  }
}

TEST(ScreenDiffTest, ABlankKeptInItsOldColoursIsSentAsTheTerminalShowsIt) {
  ScreenDiff diff;
  diff.next(with({}), 50);
  const auto sent = stretches(diff.next(with({{1, 1, 'X', 0x07}, {2, 1, ' ', 0x0E}, {3, 1, 'Y', 0x07}}), 50));
  ASSERT_EQ(sent, (std::vector<Stretch>{{0, 0, 3}}));
  EXPECT_EQ(diff.row(0)[0], (Cell{'X', 0x07}));
  EXPECT_EQ(diff.row(0)[1], (Cell{' ', 0x07}));  // the blank as shown, not as asked for
  EXPECT_EQ(diff.row(0)[2], (Cell{'Y', 0x07}));
  // The kept blank counts as shown: a letter over it later is sent in its own colour.
  EXPECT_EQ(stretches(diff.next(with({{1, 1, 'X', 0x07}, {2, 1, 'Z', 0x0E}, {3, 1, 'Y', 0x07}}), 50)),
            (std::vector<Stretch>{{0, 1, 1}}));
  EXPECT_EQ(diff.row(0)[1], (Cell{'Z', 0x0E}));
}

TEST(ScreenDiffTest, TheFirstFrameAndTheOneAfterForgetSendEveryRowWhole) {
  const struct {
    int rows;
    int sent;  // rows sent whole
  } cases[] = {{50, 50}, {40, 40}, {60, 50}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    const Grid screen = with({{5, 5, 'A', 0x1E}});
    std::vector<Stretch> whole;
    for (int y = 0; y < c.sent; ++y) whole.push_back({y, 0, Grid::kCols});
    ScreenDiff diff;
    EXPECT_EQ(stretches(diff.next(screen, c.rows)), whole) << "first frame";
    EXPECT_TRUE(diff.next(screen, c.rows).empty()) << "the same again";
    diff.forget();
    EXPECT_EQ(stretches(diff.next(screen, c.rows)), whole) << "after forget";
  }
}

}  // namespace
}  // namespace con::term
