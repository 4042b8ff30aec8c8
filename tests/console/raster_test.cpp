// SPDX-License-Identifier: MIT
// The text mode in pixels from the grid alone: where glyphs land, the ninth dot, the colours,
// the blink attribute, the underline cursor and the phase clock.
#include "console/raster.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <utility>
#include <vector>

#include "console/palette.h"

namespace {

using con::Grid;
using con::Rgb;
using con::raster::Phase;

constexpr Rgb kBlack{0x00, 0x00, 0x00};
constexpr Rgb kBlue{0x00, 0x00, 0xAA};
constexpr Rgb kGreen{0x00, 0xAA, 0x00};
constexpr Rgb kRed{0xAA, 0x00, 0x00};
constexpr Rgb kLightGrey{0xAA, 0xAA, 0xAA};
constexpr Rgb kLightGreen{0x55, 0xFF, 0x55};
constexpr Rgb kLightRed{0xFF, 0x55, 0x55};
constexpr Rgb kYellow{0xFF, 0xFF, 0x55};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};

// A glyph as it looks: eight rows of eight dots, '#' lit.
using Picture = std::array<const char*, 8>;

constexpr Picture kLetterA{"..###...", ".##.##..", "##...##.", "#######.",
                           "##...##.", "##...##.", "##...##.", "........"};

class RasterTest : public ::testing::Test {
 protected:
  // Writes `ch` at (x, y) in `attr`; the grid's cursor moves on. At (80, 50) the screen
  // scrolls, leaving there a blank in `attr`.
  void put(int x, int y, std::uint8_t ch, std::uint8_t attr) {
    grid.move_cursor(x, y);
    grid.set_attribute(attr);
    grid.put_attributed(ch);
  }

  void draw(Phase phase = {}) {
    frame.assign(con::raster::kFrameBytes, 0);
    con::raster::draw(grid, phase, frame);
  }

  // The colour at pixel (px, py), failing the test if it is not opaque.
  Rgb at(int px, int py) const {
    const std::uint8_t* p = &frame[(std::size_t{con::raster::kWidth} * py + px) * 4];
    EXPECT_EQ(p[3], 255) << "alpha at " << px << "," << py;
    return {p[0], p[1], p[2]};
  }
  // Pixel (dx, dy) of cell (x, y).
  Rgb cell_px(int x, int y, int dx, int dy) const { return at(9 * (x - 1) + dx, 8 * (y - 1) + dy); }

  // Whether cell (x, y) shows `picture` in `fg` on `bg`, its ninth column blank.
  void expect_cell(int x, int y, const Picture& picture, Rgb fg, Rgb bg) const {
    for (int dy = 0; dy < 8; ++dy) {
      for (int dx = 0; dx < 8; ++dx)
        EXPECT_EQ(cell_px(x, y, dx, dy), picture[dy][dx] == '#' ? fg : bg)
            << "cell " << x << "," << y << " dot " << dx << "," << dy;
      EXPECT_EQ(cell_px(x, y, 8, dy), bg) << "cell " << x << "," << y << " ninth dot, row " << dy;
    }
  }

  Grid grid;
  std::vector<std::uint8_t> frame;
};

}  // namespace

namespace con {
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", c.r, c.g, c.b);
  return os << s;
}
}  // namespace con

namespace {

TEST_F(RasterTest, GlyphLandsInItsCellAtCornersAndMiddle) {
  struct Case {
    int x, y;
  };
  // (80, 49): a character written at (80, 50) scrolls the screen.
  for (const Case c : {Case{1, 1}, Case{80, 1}, Case{1, 50}, Case{80, 49}, Case{40, 25}}) {
    SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
    grid.reset();
    put(c.x, c.y, 'A', 0x1E);  // yellow on blue
    draw();
    expect_cell(c.x, c.y, kLetterA, kYellow, kBlue);
    // The cells around it stay blank light grey on black: nothing spills out of the 9x8 box.
    const int left = 9 * (c.x - 1), top = 8 * (c.y - 1);
    for (int d = -1; d <= 9; ++d) {
      for (const auto& [px, py] : {std::pair{left + d, top - 1}, std::pair{left + d, top + 8},
                                  std::pair{left - 1, top + d - 1}, std::pair{left + 9, top + d - 1}}) {
        if (px < 0 || py < 0 || px >= 720 || py >= 400) continue;
        EXPECT_EQ(at(px, py), kBlack) << "pixel " << px << "," << py;
      }
    }
  }
}

TEST_F(RasterTest, CodePage437GlyphsWhereCodePage865Differs) {
  struct Case {
    std::uint8_t code;
    const char* name;
    Picture picture;
  };
  const Case cases[] = {
      {0x9B, "cent", {"..##....", ".####...", "##..##..", "##......", "##..##..", ".####...",
                      "..##....", "........"}},
      {0x9D, "yen", {"##..##..", "##..##..", ".####...", "######..", "..##....", "######..",
                     "..##....", "..##...."}},
      {0xAF, "right guillemet", {"........", "##..##..", ".##..##.", "..##..##", ".##..##.",
                                 "##..##..", "........", "........"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put(10, 10, c.code, 0x07);
    draw();
    expect_cell(10, 10, c.picture, kLightGrey, kBlack);
  }
}

TEST_F(RasterTest, NinthDotRepeatsTheEighthOnlyForLineGraphics) {
  struct Case {
    std::uint8_t code;
    bool repeats;
    bool eighth_lit;  // some row lights the eighth dot, so the rule shows
  };
  const Case cases[] = {
      {0xBF, false, false},  // last code before the line graphics
      {0xC0, true, true},    // first line graphics code
      {0xC4, true, true},    // horizontal line: must join the next cell
      {0xDB, true, true},
      {0xDF, true, true},    // last line graphics code
      {0xE0, false, false},  // first code after them
      {'A', false, false},
      {0xB2, false, true},  // dark shade: lit eighth dots outside the range stay alone
      {0x08, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << int{c.code});
    put(5, 7, c.code, 0x2F);  // white on green
    draw();
    bool lit = false;
    for (int dy = 0; dy < 8; ++dy) {
      const Rgb eighth = cell_px(5, 7, 7, dy);
      lit = lit || eighth == kWhite;
      EXPECT_EQ(cell_px(5, 7, 8, dy), c.repeats ? eighth : kGreen) << "row " << dy;
    }
    EXPECT_EQ(lit, c.eighth_lit);
  }
}

TEST_F(RasterTest, ForegroundAndBackgroundFromThePalette) {
  struct Case {
    std::uint8_t attr;
    Rgb fg, bg;
  };
  const Case cases[] = {
      {0x07, kLightGrey, kBlack},
      {0x1E, kYellow, kBlue},
      {0x2F, kWhite, kGreen},
      {0x4A, kLightGreen, kRed},
      {0x7C, kLightRed, kLightGrey},
      {0x06, {0xAA, 0x55, 0x00}, kBlack},     // brown, not dark yellow
      {0x08, {0x55, 0x55, 0x55}, kBlack},     // dark grey
      {0xAC, kLightRed, kGreen},              // blink bit: background stays green, not bright
      {0xF0, kBlack, kLightGrey},             // blink with background 7: light grey, not white
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int{c.attr});
    put(30, 20, 0xDB, c.attr);  // full block: every dot foreground
    put(31, 20, ' ', c.attr);   // blank: every dot background
    draw();
    for (int dy = 0; dy < 8; ++dy)
      for (int dx = 0; dx < 9; ++dx) {
        EXPECT_EQ(cell_px(30, 20, dx, dy), c.fg);
        EXPECT_EQ(cell_px(31, 20, dx, dy), c.bg);
      }
  }
}

TEST_F(RasterTest, BlinkingCellsShowOnlyTheirBackgroundInTheOffPhase) {
  put(1, 1, 'A', 0x9E);  // blinking yellow on blue
  put(2, 1, 'A', 0x1E);  // the same, not blinking
  draw({.blink_shown = true, .cursor_on = false});
  expect_cell(1, 1, kLetterA, kYellow, kBlue);
  expect_cell(2, 1, kLetterA, kYellow, kBlue);

  draw({.blink_shown = false, .cursor_on = false});
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < 9; ++dx) EXPECT_EQ(cell_px(1, 1, dx, dy), kBlue);
  expect_cell(2, 1, kLetterA, kYellow, kBlue);
}

TEST_F(RasterTest, UnderlineCursorIsTheCellsLastTwoRowsInItsForeground) {
  struct Case {
    int x, y;
    std::uint8_t attr;
    Rgb fg;
    bool blink_shown;
  };
  const Case cases[] = {
      {1, 1, 0x2F, kWhite, true},
      {80, 50, 0x1E, kYellow, true},  // the scroll leaves a blank in this attribute
      {41, 26, 0x07, kLightGrey, true},
      {12, 3, 0x9E, kYellow, false},  // a blinking cell in its off phase still shows the cursor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cursor at " << c.x << "," << c.y);
    grid.reset();
    put(c.x, c.y, 'A', c.attr);
    grid.move_cursor(c.x, c.y);
    draw({.blink_shown = c.blink_shown, .cursor_on = false});
    const std::vector<std::uint8_t> without = frame;
    draw({.blink_shown = c.blink_shown, .cursor_on = true});

    // Exactly the 9x2 dots of the cursor change, to the foreground colour.
    const int left = 9 * (c.x - 1), top = 8 * (c.y - 1);
    for (int py = 0; py < 400; ++py)
      for (int px = 0; px < 720; ++px) {
        const bool cursor = px >= left && px < left + 9 && py >= top + 6 && py < top + 8;
        const std::size_t i = (std::size_t{720} * py + px) * 4;
        if (cursor) {
          EXPECT_EQ(at(px, py), c.fg) << "pixel " << px << "," << py;
        } else if (frame[i] != without[i] || frame[i + 1] != without[i + 1] ||
                   frame[i + 2] != without[i + 2]) {
          ADD_FAILURE() << "pixel " << px << "," << py << " changed outside the cursor";
        }
      }
  }
}

TEST_F(RasterTest, SpanTooSmallIsLeftAlone) {
  std::vector<std::uint8_t> small(con::raster::kFrameBytes - 1, 7);
  con::raster::draw(grid, {}, small);
  EXPECT_EQ(small, std::vector<std::uint8_t>(con::raster::kFrameBytes - 1, 7));
}

// Frames of the 70 Hz display last 1000/70 ms: blink flips every 32 frames (457.14 ms), the
// cursor every 16 (228.57 ms), each at the first whole millisecond of its frame.
TEST(RasterPhase, PhaseAtTheEdges) {
  struct Case {
    std::int64_t ms;
    bool blink_shown, cursor_on;
  };
  const Case cases[] = {
      {-5, true, true},   {0, true, true},     {228, true, true},   {229, true, false},
      {456, true, false}, {457, true, false},  {458, false, true},  {685, false, true},
      {686, false, false}, {914, false, false}, {915, true, true},
      // After a long game: frame 70 000 000 of 16: cursor phase even, blink phase even.
      {1'000'000'000, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ms << " ms");
    EXPECT_EQ(con::raster::phase_at(c.ms, true), (Phase{c.blink_shown, c.cursor_on}));
    EXPECT_EQ(con::raster::phase_at(c.ms, false), (Phase{c.blink_shown, false}));
  }
}

TEST(RasterPhase, MillisecondsToTheNextChange) {
  struct Case {
    std::int64_t ms;
    bool cursor;
    std::int64_t wait;
  };
  const Case cases[] = {
      {0, true, 229},   {228, true, 1},   {229, true, 229}, {457, true, 1},
      {458, true, 228}, {0, false, 458},  {228, false, 230}, {457, false, 1},
      {458, false, 457}, {-5, false, 463},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ms << " ms, cursor " << c.cursor);
    EXPECT_EQ(con::raster::ms_to_next_phase(c.ms, c.cursor), c.wait);
  }
}

TEST(RasterPhase, NextChangeIsTheFirstMillisecondOfANewPhase) {
  for (const bool cursor : {false, true})
    for (std::int64_t t = 0; t < 3000; ++t) {
      const std::int64_t wait = con::raster::ms_to_next_phase(t, cursor);
      ASSERT_GE(wait, 1);
      const Phase now = con::raster::phase_at(t, cursor);
      ASSERT_EQ(con::raster::phase_at(t + wait - 1, cursor), now) << t << " ms";
      ASSERT_NE(con::raster::phase_at(t + wait, cursor), now) << t << " ms";
    }
}

}  // namespace
