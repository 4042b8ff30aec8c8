// SPDX-License-Identifier: MIT
// Text written a stretch at a time lands as it would one character at a time: wrap, scroll,
// control codes and bells included.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/grid.h"

namespace {

// The reference: every character through put, one at a time.
int put_each(con::Grid& g, const std::string& text, bool with_attribute) {
  int bells = 0;
  for (const char ch : text) {
    const auto c = static_cast<std::uint8_t>(ch);
    if ((with_attribute ? g.put_attributed(c) : g.put_plain(c)) == con::Effect::Bell) ++bells;
  }
  return bells;
}

}  // namespace

TEST(GridTest, WritingAStretchEqualsPuttingEachCharacter) {
  std::mt19937 random(7);
  const std::string pieces[] = {"x", "\xDB", std::string(79, 'a'), std::string(80, 'b'),
                                std::string(200, 'c'), "\n", "\r", "\b", "\a", "\t", "\x03"};
  for (int n = 0; n < 500; ++n) {
    con::Grid by_stretch, by_character;
    // Somewhere on the screen, the last row often: writing past its end scrolls.
    const int x = 1 + static_cast<int>(random() % con::Grid::kCols);
    const int y = random() % 2 ? con::Grid::kRows : 1 + static_cast<int>(random() % con::Grid::kRows);
    const auto attr = static_cast<std::uint8_t>(random());
    std::string text;
    for (int k = random() % 6; k >= 0; --k) text += pieces[random() % std::size(pieces)];
    const bool with_attribute = random() % 2;
    SCOPED_TRACE(testing::Message() << "at (" << x << ", " << y << ") " << text.size()
                                    << " bytes, attributed " << with_attribute);
    for (con::Grid* g : {&by_stretch, &by_character}) {
      g->set_attribute(0x1E);
      g->clear();
      g->set_attribute(attr);
      g->move_cursor(x, y);
    }
    const int bells = by_stretch.write(text, with_attribute);
    EXPECT_EQ(bells, put_each(by_character, text, with_attribute));
    ASSERT_TRUE(by_stretch == by_character);
  }
}

TEST(GridTest, ClearFillsEveryCellInTheCurrentAttribute) {
  con::Grid g;
  g.move_cursor(5, 5);
  g.write("texto", true);
  g.set_attribute(0x4F);
  g.clear();
  for (int y = 1; y <= con::Grid::kRows; ++y)
    for (int x = 1; x <= con::Grid::kCols; ++x) ASSERT_EQ(g.at(x, y), (con::Cell{' ', 0x4F}));
  EXPECT_EQ(g.cursor_x(), 1);
  EXPECT_EQ(g.cursor_y(), 1);
}
