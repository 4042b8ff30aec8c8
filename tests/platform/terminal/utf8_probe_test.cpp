// SPDX-License-Identifier: MIT
// The locale probe's reading of the terminal's answer: the cursor position report, and the
// first part of one whose rest is still on its way.
#include "platform/terminal/utf8_probe.h"

#include <gtest/gtest.h>

#include <string>

namespace con::term {
namespace {

TEST(Utf8ProbeTest, TheColumnOfTheFirstReportIsTakenOutOfTheBytes) {
  std::string bytes = "k\x1b[12;3Rx";
  EXPECT_EQ(take_cursor_column(bytes), 3);
  EXPECT_EQ(bytes, "kx");
  std::string none = "\x1b[A\x1b[12R";
  EXPECT_EQ(take_cursor_column(none), std::nullopt);
  EXPECT_EQ(none, "\x1b[A\x1b[12R");
}

TEST(Utf8ProbeTest, AnAnswerCutAnywhereBeforeItsEndIsWaitedFor) {
  const struct {
    const char* bytes;
    bool waits;
  } cases[] = {
      {"\x1b", true},         {"\x1b[", true},        {"\x1b[1", true},
      {"\x1b[1;", true},      {"\x1b[1;2", true},     {"k\x1b[24;1", true},
      {"", false},            {"k", false},           {"\x1b[1;2R", false},
      {"\x1b[A", false},      {"\x1b[1;2;", false},   {"\x1bO", false},
      {"\x1b[1;2Rk", false},  {"\x1b[?1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(ends_in_part_of_a_report(c.bytes), c.waits);
  }
}

}  // namespace
}  // namespace con::term
