// SPDX-License-Identifier: MIT
// The grid operations a game performs, chosen at random, and the terminal sizes it may meet.
#include "vterm/grid_script.h"

#include <array>

namespace vt {

namespace {

struct Size {
  int cols;
  int rows;
};

// The sizes that matter: the whole grid, the rows the game uses, wider and taller, one
// short of each, and small ones for the notice.
constexpr std::array<Size, 10> kSizes{{{80, 50}, {80, 40}, {100, 60}, {132, 43}, {79, 50},
                                       {80, 39}, {80, 45}, {40, 12}, {20, 3}, {1, 1}}};

constexpr const char* kFigure[] = {
    "  \xDB\xDB\xDB\xDB\xDB\xDB",
    "\xDB\xDB\xDB \xDB\xDB \xDB\xDB\xDB",
    "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB",
    "\xDB\xDB\xDB\xDB  \xDB\xDB\xDB\xDB",
    " \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB",
};

int column(Choices& in) { return 1 + in.below(con::Grid::kCols); }
int row(Choices& in) { return 1 + in.below(con::Grid::kRows); }

}  // namespace

ScriptResult check_script(const Kind& kind, Choices& in, int max_frames) {
  ScriptResult result;
  Size size = kSizes[static_cast<std::size_t>(in.below(3))];
  RendererCheck check(kind, size.cols, size.rows);
  if (!check.started()) return {false, check.failure(), 0};
  con::Grid g;
  bool cursor = false;
  auto frame = [&] {
    result.frames = check.frames() + 1;
    if (!check.draw(g, cursor)) {
      result.ok = false;
      result.failure = check.failure();
    }
    return result.ok;
  };
  while (!in.done() && check.frames() < max_frames) {
    switch (in.below(10)) {
      case 0: {  // cells anywhere
        for (int n = 1 + in.below(32); n > 0; --n) {
          g.move_cursor(column(in), row(in));
          g.set_attribute(in.byte());
          g.put_attributed(in.byte());
        }
        break;
      }
      case 1: {  // a run of one character, wrapping and scrolling as output does
        g.move_cursor(column(in), row(in));
        g.set_attribute(in.byte());
        const std::uint8_t ch = in.byte();
        for (int n = 1 + in.below(400); n > 0; --n) g.put_attributed(ch);
        break;
      }
      case 2:  // the whole screen cleared
        g.set_attribute(in.byte());
        g.clear();
        break;
      case 3: {  // scrolls from the bottom row
        g.move_cursor(column(in), con::Grid::kRows);
        g.set_attribute(in.byte());
        for (int n = 1 + in.below(4); n > 0; --n) g.put_attributed('\n');
        break;
      }
      case 4: {  // a block of cells changes colour only
        const int x0 = column(in), y0 = row(in);
        const int w = 1 + in.below(40), h = 1 + in.below(12);
        g.set_attribute(in.byte());
        for (int y = y0; y < y0 + h && y <= con::Grid::kRows; ++y)
          for (int x = x0; x < x0 + w && x <= con::Grid::kCols; ++x) {
            g.move_cursor(x, y);
            g.put_attributed(g.at(x, y).ch);
          }
        break;
      }
      case 5: {  // the farewell: the figure in plain output over a black clear, moving right
        g.set_attribute(static_cast<std::uint8_t>(in.byte() & 0x0F));
        g.clear();
        const int top = 1 + in.below(con::Grid::kRows - 4);
        int x = 1 + in.below(70);
        for (int steps = 1 + in.below(6); steps > 0 && x <= 70; --steps, ++x) {
          for (int r = 0; r < 5; ++r) {
            g.move_cursor(x, top + r);
            for (const char* c = kFigure[r]; *c != '\0'; ++c)
              g.put_plain(static_cast<std::uint8_t>(*c));
          }
          if (!frame()) return result;
          g.set_attribute(static_cast<std::uint8_t>((g.attribute() + 1) & 0x0F));
          g.clear();
        }
        break;
      }
      case 6: {  // the terminal changes size
        size = in.below(4) == 0
                   ? Size{1 + in.below(140), 1 + in.below(70)}
                   : kSizes[static_cast<std::size_t>(in.below(static_cast<int>(kSizes.size())))];
        check.resize(size.cols, size.rows);
        break;
      }
      case 7:  // line input: the cursor shown somewhere, or hidden again
        cursor = in.below(2) == 0;
        g.move_cursor(column(in), row(in));
        break;
      case 8: {  // plain text: characters that keep their cell's colour
        g.move_cursor(column(in), row(in));
        for (int n = 1 + in.below(60); n > 0; --n) g.put_plain(in.byte());
        break;
      }
      case 9:  // the same grid again: nothing to send
        break;
    }
    if (!frame()) return result;
  }
  return result;
}

}  // namespace vt
