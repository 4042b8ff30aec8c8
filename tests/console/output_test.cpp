// SPDX-License-Identifier: MIT
// The screen model through the console operations: cursor, colours, both output channels.
#include <gtest/gtest.h>

#include "support/console_fixture.h"

using testing_support::bg;
using testing_support::fg;
using testing_support::row_text;

// Runs console operations and checks the resulting cells, attribute and cursor through `screen()`.
// Coordinates are 1-based with x first, on a grid of 80 columns by 50 rows. An attribute byte
// holds the foreground in its low four bits, the background in the next three and blink in bit 7.
// State carries over between calls within a test, so the order of moves, colour changes and writes
// decides what each check sees. Several tests also rely on starting with a blank screen in 0x07.
class OutputTest : public ConsoleTest {};

TEST_F(OutputTest, FreshConsoleIsLightGreyOnBlackWithCursorHome) {
  EXPECT_EQ(screen().attribute(), 0x07);
  EXPECT_EQ(screen().cursor_x(), 1);
  EXPECT_EQ(screen().cursor_y(), 1);
  EXPECT_EQ(screen().at(80, 50), (con::Cell{' ', 0x07}));
}

TEST_F(OutputTest, GotoxyOffScreenLeavesCursorAndOutputGoesOnThere) {
  // In {55, 52} and {10, 0} one coordinate is valid, so these cases also show that a bad pair is
  // refused whole, not applied by halves.
  struct Case { int x, y; } cases[] = {{55, 52}, {0, 10}, {81, 1}, {10, 0}, {-3, -3}};
  for (auto [x, y] : cases) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    con::gotoxy(11, 13);
    con::gotoxy(x, y);
    EXPECT_EQ(screen().cursor_x(), 11);
    EXPECT_EQ(screen().cursor_y(), 13);
  }
  con::cprintf("Q");
  EXPECT_EQ(screen().at(11, 13).ch, 'Q');
}

TEST_F(OutputTest, ColourArithmeticKeepsTheOtherBits) {
  struct Case { int bg_first, fg_value, want_attr; } cases[] = {
      {10, 15, 0x2F},   // background 10 gives green
      {2, 54, 0x26},    // 54 gives brown
      {2, 64, 0x20},    // 64 gives black
      {1, 12, 0x1C},
      {0, 0x8E, 0x8E},  // bit 7 of the colour is blink
      {7, 9, 0x79},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bg_first << "/" << c.fg_value);
    con::textcolor(7);
    con::textbackground(c.bg_first);
    // The colour is masked with 0x8F: 54 is 0x36, which leaves 6, and 64 is 0x40, which leaves 0.
    // The background keeps three bits, so 10 becomes 2.
    con::textcolor(c.fg_value);
    EXPECT_EQ(screen().attribute(), c.want_attr);
  }
  con::textcolor(0x8F);
  con::textbackground(3);
  EXPECT_EQ(screen().attribute(), 0xBF) << "background keeps blink and foreground";
}

TEST_F(OutputTest, ClrscrFillsWithCurrentAttributeAndHomesCursor) {
  con::gotoxy(40, 20);
  con::textbackground(10);
  con::clrscr();
  EXPECT_EQ(screen().cursor_x(), 1);
  EXPECT_EQ(screen().cursor_y(), 1);
  for (int y : {1, 25, 50})
    for (int x : {1, 40, 80}) {
      EXPECT_EQ(bg(screen(), x, y), 2);
      EXPECT_EQ(screen().at(x, y).ch, ' ');
    }
}

TEST_F(OutputTest, ControlCodesOfAttributedOutput) {
  con::gotoxy(11, 13);
  con::cprintf("\nX");
  EXPECT_EQ(screen().at(11, 14).ch, 'X') << "line feed keeps the column";
  con::gotoxy(30, 5);
  // The carriage return goes to column 1 of the same row, so C lands there and not over the "a" at
  // column 30.
  con::cprintf("ab\rC");
  EXPECT_EQ(row_text(screen(), 5, 1, 1), "C");
  EXPECT_EQ(row_text(screen(), 5, 30, 31), "ab");
  con::gotoxy(2, 6);
  con::cprintf("\b\bZ");
  EXPECT_EQ(screen().at(1, 6).ch, 'Z') << "backspace stops at column 1 and erases nothing";
  con::gotoxy(5, 7);
  // The backspace moves from column 7 to 6, where "c" replaces "b"; the cursor ends at column 7,
  // the cell checked after the bell.
  con::cprintf("ab\bc");
  EXPECT_EQ(row_text(screen(), 7, 5, 6), "ac");
  con::cprintf("\a");
  ASSERT_FALSE(device.timeline().empty());
  EXPECT_EQ(device.timeline().back().kind, con::Event::Kind::Bell);
  EXPECT_EQ(screen().at(7, 7).ch, ' ') << "the bell writes nothing";
  con::gotoxy(1, 8);
  con::cprintf("\x03\x04\x05\x06");
  EXPECT_EQ(row_text(screen(), 8, 1, 4), "\x03\x04\x05\x06") << "suits are glyphs";
}

TEST_F(OutputTest, FullRowWrapsToNextRowColumnOne) {
  con::gotoxy(1, 10);
  con::cprintf("%s", std::string(80, 'x'));
  // The wrap happens as column 80 is written, without waiting for a further character.
  EXPECT_EQ(screen().cursor_x(), 1);
  EXPECT_EQ(screen().cursor_y(), 11);
  con::gotoxy(78, 3);
  con::cout << "abcd";
  EXPECT_EQ(row_text(screen(), 3, 78, 80), "abc");
  EXPECT_EQ(screen().at(1, 4).ch, 'd');
}

TEST_F(OutputTest, WritingTheLastCellScrollsOneRowWithBlankRowInCurrentAttribute) {
  con::gotoxy(1, 1);
  con::cprintf("top");
  con::gotoxy(1, 2);
  con::cprintf("second");
  con::textbackground(4);
  con::gotoxy(80, 50);
  con::cprintf("E");
  EXPECT_EQ(row_text(screen(), 1, 1, 6), "second");
  EXPECT_EQ(screen().at(80, 49).ch, 'E');
  // 0x47 is background 4 with the starting foreground 7.
  EXPECT_EQ(screen().at(1, 50), (con::Cell{' ', 0x47}));
  EXPECT_EQ(screen().cursor_x(), 1);
  EXPECT_EQ(screen().cursor_y(), 50);
  con::cprintf("\n");
  EXPECT_EQ(screen().at(80, 48).ch, 'E') << "a line feed on the last row scrolls too";
}

TEST_F(OutputTest, PlainOutputKeepsEachCellsColours) {
  con::textbackground(1);
  con::textcolor(12);
  con::gotoxy(10, 5);
  con::cprintf("RED");
  con::textbackground(0);
  con::textcolor(15);
  con::gotoxy(10, 5);
  con::cout << "   ";
  con::gotoxy(12, 5);
  con::printf("Z");
  con::gotoxy(20, 5);
  con::cout << 42 << static_cast<std::int16_t>(-7);
  EXPECT_EQ(row_text(screen(), 5, 10, 12), "  Z");
  for (int x = 10; x <= 12; ++x) {
    EXPECT_EQ(fg(screen(), x, 5), 12);
    EXPECT_EQ(bg(screen(), x, 5), 1);
  }
  EXPECT_EQ(row_text(screen(), 5, 20, 23), "42-7");
  // Plain output ignores the current attribute, 0x0F by now: these cells were never coloured, so
  // they keep 0x07.
  EXPECT_EQ(screen().at(20, 5).attr, 0x07);
}

TEST_F(OutputTest, FormatterConversions) {
  // A percent sign that starts no supported conversion is copied as it stands, as is a `%d` with
  // no argument left; `%%` gives one sign.
  struct Case { std::string got, want; } cases[] = {
      {con::format("%d% COMPLETADO", {4}), "4% COMPLETADO"},
      {con::format("%d% COMPLETADO", {100}), "100% COMPLETADO"},
      {con::format("   PUNTOS: %d", {-100}), "   PUNTOS: -100"},
      {con::format("%d", {Puntos{5000000000}}), "5000000000"},
      {con::format("%c", {3}), "\x03"},
      {con::format("[%s]", {"ab"}), "[ab]"},
      {con::format("%d %d", {1}), "1 %d"},
      {con::format("100%", {}), "100%"},
      {con::format("%x%%", {7}), "%x%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(c.got, c.want);
  }
}
