// SPDX-License-Identifier: MIT
// The frames of the pixel devices: what the picture is sent when the screen, the cursor or the
// blink changes.
#include "console/frame_cache.h"

#include <gtest/gtest.h>

#include <vector>

namespace r = con::raster;
using con::raster::FrameCache;
using Rect = con::raster::Area;

namespace {

// HOLA fills columns 10 to 13 of row 20 and leaves the cursor at column 14; the rectangles
// expected below rest on these positions.
con::Grid with_text(std::uint8_t attr) {
  con::Grid g;
  g.set_attribute(attr);
  g.move_cursor(10, 20);
  for (char ch : std::string_view("HOLA")) g.put_attributed(static_cast<std::uint8_t>(ch));
  return g;
}

}  // namespace

TEST(ChangedRect, BoundsEveryDifferingPixel) {
  std::vector<std::uint8_t> a(r::kFrameBytes), b(r::kFrameBytes);
  EXPECT_TRUE(r::changed_area(a, b).empty());
  struct Case { int x, y; } cases[] = {{0, 0}, {719, 399}, {5, 7}};
  for (const auto& c : cases) {
    // Starting again from a keeps the pixel of the case before out of the box.
    b = a;
    b[(c.y * r::kWidth + c.x) * 4 + 3] = 1;  // only the alpha byte of one pixel
    EXPECT_EQ(r::changed_area(a, b), (Rect{c.x, c.y, 1, 1}));
  }
  b = a;
  b[(3 * r::kWidth + 700) * 4] = 1;
  b[(300 * r::kWidth + 2) * 4] = 1;
  // Columns 2 to 700 and rows 3 to 300, both ends counted, give 699 by 298.
  EXPECT_EQ(r::changed_area(a, b), (Rect{2, 3, 699, 298}));
}

TEST(FrameCache, FirstFrameWholeThenOnlyWhatChanged) {
  FrameCache cache;
  const con::Grid g = with_text(0x1F);
  EXPECT_EQ(cache.show(g, {true, false}).changed, (Rect{0, 0, r::kWidth, r::kHeight}));
  EXPECT_TRUE(cache.show(g, {true, false}).changed.empty()) << "the same frame again sends nothing";

  // The cursor (after "HOLA", at column 14 of row 20) is its cell's last two pixel rows.
  const Rect cursor{13 * r::kCellWidth, 19 * r::kCellHeight + 6, r::kCellWidth, 2};
  EXPECT_EQ(cache.show(g, {true, true}).changed, cursor);
  EXPECT_EQ(cache.show(g, {true, false}).changed, cursor);

  con::Grid typed = g;
  typed.put_plain('!');
  // The cursor moves on too, but it is switched off in both frames, so only the new glyph's dots
  // differ. The box fits those dots, hence limits rather than an exact cell.
  const Rect glyph = cache.show(typed, {true, false}).changed;
  EXPECT_FALSE(glyph.empty());
  EXPECT_GE(glyph.x, 13 * r::kCellWidth) << "a typed character: within its cell";
  EXPECT_LE(glyph.x + glyph.w, 14 * r::kCellWidth);
  EXPECT_GE(glyph.y, 19 * r::kCellHeight);
  EXPECT_LE(glyph.y + glyph.h, 20 * r::kCellHeight);

  // Nothing in the grid changes here; forgetting the last frame is what makes the next one whole.
  cache.invalidate();
  EXPECT_EQ(cache.show(typed, {true, false}).changed, (Rect{0, 0, r::kWidth, r::kHeight}));
}

TEST(FrameCache, BlinkPhaseRepaintsTheBlinkingCells) {
  FrameCache cache;
  // Bit 7 of 0x8E is blink, so the off phase leaves only the background where the letters were;
  // the difference must stay within columns 10 to 13 of row 20.
  const con::Grid g = with_text(0x8E);
  cache.show(g, {true, false});
  const auto hidden = cache.show(g, {false, false});
  EXPECT_EQ(hidden.changed.y, 19 * r::kCellHeight);
  EXPECT_LE(hidden.changed.h, r::kCellHeight);
  EXPECT_GE(hidden.changed.x, 9 * r::kCellWidth);
  EXPECT_LE(hidden.changed.x + hidden.changed.w, 13 * r::kCellWidth);
}
