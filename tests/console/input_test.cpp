// SPDX-License-Identifier: MIT
// Keys and lines: getch, the echo of line input, cin extraction, getchar with fflush, the end.
#include <gtest/gtest.h>

#include "support/console_fixture.h"

using testing_support::row_text;

class InputTest : public ConsoleTest {};

// The empty first line counts as blanks to skip. The second extraction takes b from the line
// already read, and no keys are left because the whole line, c and Enter included, left the device
// at once.
TEST_F(InputTest, CharExtractionSkipsBlanksAndLeavesTheRestOfTheLine) {
  device.type("\n  \t abc\n");
  char a = 0, b = 0;
  con::cin >> a;
  con::cin >> b;
  EXPECT_EQ(a, 'a');
  EXPECT_EQ(b, 'b');
  EXPECT_EQ(device.keys_left(), 0u);
}

TEST_F(InputTest, IntegerExtraction) {
  struct Case { const char* typed; bool ok; std::int16_t value; } cases[] = {
      {"1\n", true, 1}, {"  -2\n", true, -2}, {"+3x\n", true, 3},
      {"\n\n7\n", true, 7}, {"abc\n", false, 99}, {"32768\n", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A device for each case, so that keys one row leaves unread cannot reach the next.
    con::HeadlessDevice b;
    b.type(c.typed);
    con::attach(b);
    std::int16_t v = 99;
    con::cin >> v;
    EXPECT_EQ(!con::cin.fail(), c.ok);
    // The value column of the failing rows is never compared; only the failure is.
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST_F(InputTest, FailedExtractionStaysFailedAndReadsNothingMore) {
  device.type("abc\n1\n");
  std::int16_t v = 5;
  con::cin >> v;
  EXPECT_TRUE(con::cin.fail());
  con::cin >> v;
  char ch = 0;
  con::cin >> ch;
  EXPECT_TRUE(con::cin.fail());
  EXPECT_EQ(ch, 0);
  // The two keys are "1" and its Enter: once failed, neither the number nor the char extraction
  // asks the device for another line.
  EXPECT_EQ(device.keys_left(), 2u) << "the second line is never read";
}

TEST_F(InputTest, TypedLineIsEchoedAsPlainOutputWithBackspaceEditing) {
  con::textbackground(2);
  con::textcolor(15);
  con::clrscr();
  // The background changes after the screen was cleared in 2, so an echo that used the current
  // attribute would show 0 in the cells.
  con::textbackground(0);
  con::gotoxy(46, 27);
  // x is erased, then 2 is erased and 3 takes its place, which leaves "13". The literal is split
  // because "\x083" would be read as a single escape.
  device.type("x\b12\x08" "3\n");
  char ch = 0;
  con::cin >> ch;
  EXPECT_EQ(ch, '1');
  EXPECT_EQ(row_text(screen(), 27, 46, 48), "13 ");
  EXPECT_EQ(testing_support::bg(screen(), 46, 27), 2) << "echo keeps the cell colours";
  EXPECT_EQ(screen().cursor_x(), 1) << "Enter echoes a new line";
  EXPECT_EQ(screen().cursor_y(), 28);
  char next = 0;
  con::cin >> next;
  EXPECT_EQ(next, '3');
}

// The special key, 0x01 and Escape leave no trace, so a is the first character. The line keeps 127
// characters, a and 126 of the z's; the rest are taken from the device and dropped, yet Enter
// still ends the line.
TEST_F(InputTest, LineInputIgnoresSpecialAndControlKeysAndCapsTheLine) {
  con::gotoxy(1, 5);
  device.press_special();
  device.type("\x01\x1b" "a");
  device.type(std::string(10000, 'z'));
  device.type("\n");
  const int first = con::getchar();
  EXPECT_EQ(first, 'a');
  int count = 1;
  while (con::getchar() != '\n') ++count;
  EXPECT_EQ(count, 127);
  EXPECT_EQ(screen().at(1, 5).ch, 'a');
  EXPECT_EQ(device.keys_left(), 0u);
}

TEST_F(InputTest, GetcharAndCinKeepSeparateBuffers) {
  device.type("12\n34\n56\n");
  char ch = 0;
  con::cin >> ch;
  EXPECT_EQ(ch, '1');
  EXPECT_EQ(con::getchar(), '3') << "getchar reads its own new line";
  // Drops the "4" and line end that getchar still holds, but not the "2" held by cin. Without it
  // the getchar after the extraction would return 4 instead of reading 56.
  con::fflush(stdin);
  con::cin >> ch;
  EXPECT_EQ(ch, '2') << "cin still holds the rest of its line";
  EXPECT_EQ(con::getchar(), '5');
  EXPECT_EQ(con::getchar(), '6');
  EXPECT_EQ(con::getchar(), '\n');
}

TEST_F(InputTest, EmptyLineGivesNewlineToGetchar) {
  device.type("\n");
  EXPECT_EQ(con::getchar(), '\n');
}

TEST_F(InputTest, EndOfInputIsStickyForEveryRead) {
  // Ctrl-D, or Ctrl-Z where it comes as a key (the window's): the PC's end of file.
  struct Case { const char* script; } cases[] = {
      {""}, {"\x04"}, {"\x04" "1\n"}, {"\x1A"}, {"\x1A" "1\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.script)));
    con::HeadlessDevice b;
    b.type(c.script);
    con::attach(b);
    // This first read meets the end, and the ones after it must report it too. In the rows with
    // "1" after the control key, that 1 is never delivered.
    EXPECT_EQ(con::getchar(), EOF);
    EXPECT_TRUE(con::input_ended());
    char ch = 'q';
    con::cin >> ch;
    EXPECT_TRUE(con::cin.fail());
    EXPECT_EQ(con::getch(), EOF);
    EXPECT_EQ(con::getchar(), EOF);
  }
}

TEST_F(InputTest, PartialLineAtEndOfInputIsDeliveredThenTheEnd) {
  device.type("2");
  EXPECT_EQ(con::getchar(), '2');
  // No line end is made up for the unfinished line: the end follows the 2 directly.
  EXPECT_EQ(con::getchar(), EOF);
}

// Ctrl-D ends the input only at the start of a line, as in the test above; after a typed character
// it is dropped and the line goes on.
TEST_F(InputTest, CtrlDInsideALineIsIgnored) {
  device.type("a\x04" "b\n");
  EXPECT_EQ(con::getchar(), 'a');
  EXPECT_EQ(con::getchar(), 'b');
}

TEST_F(InputTest, GetchTakesOneKeyWithoutEcho) {
  con::gotoxy(10, 10);
  device.press_special();
  device.type("x");
  // A special key reads as a single 0, distinct from EOF, and the next call already returns x.
  EXPECT_EQ(con::getch(), 0);
  EXPECT_EQ(con::getch(), 'x');
  EXPECT_EQ(screen().at(10, 10).ch, ' ');
  EXPECT_EQ(con::getch(), EOF);
}

TEST_F(InputTest, KeyPressedDuringAPauseEndsTheNextWaitAtOnce) {
  device.type("k", 300);
  con::delay(1000);
  EXPECT_EQ(con::getch(), 'k');
  // The key comes at 300 ms but does not shorten the pause, which runs its full 1000, and getch
  // adds no time of its own.
  EXPECT_EQ(device.now_ms(), 1000) << "the key was already waiting";
}

TEST_F(InputTest, ReadBeforeAKeyIsPressedWaitsForIt) {
  device.type("k", 2500);
  EXPECT_EQ(con::getch(), 'k');
  EXPECT_EQ(device.now_ms(), 2500);
}
