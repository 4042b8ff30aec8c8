// SPDX-License-Identifier: MIT
// The numbers of the terminal's answers at start, as both probes read them: every digit
// taken, none past, and a number too long to read held at the limit, never taken for a
// small one.
#include "platform/terminal/reply.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/sync_probe.h"
#include "platform/terminal/utf8_probe.h"

namespace con::term {
namespace {

TEST(ReplyTest, ANumberTakesEveryDigitAndStopsAtTheFirstOther) {
  const struct {
    const char* text;
    std::size_t from;
    int value;
    std::size_t end;
  } cases[] = {
      {"24;80R", 0, 24, 2},
      {"24;80R", 3, 80, 5},
      {";80R", 0, 0, 0},  // no digit: nothing taken
      {"", 0, 0, 0},
      {"0002026$y", 0, 2026, 7},
      {"999999R", 0, 999999, 6},
      {"1000000R", 0, kReplyNumberLimit, 7},
      {"99999999999999999999$y", 0, kReplyNumberLimit, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t i = c.from;
    EXPECT_EQ(reply_number(c.text, i), c.value);
    EXPECT_EQ(i, c.end);
  }
}

TEST(ReplyTest, ANumberTooLongIsNoAnswer) {
  std::string position = "\x1b[1;10000002R";  // the column would read as 2, the UTF-8 answer
  EXPECT_EQ(take_cursor_column(position), std::nullopt);
  EXPECT_EQ(position, "\x1b[1;10000002R");
  std::string mode = "\x1b[?10000002026;2$y";
  EXPECT_EQ(take_sync_report(mode), std::nullopt);
  std::string value = "\x1b[?2026;10000001$y";
  EXPECT_EQ(take_sync_report(value), false);
}

}  // namespace
}  // namespace con::term
