// SPDX-License-Identifier: MIT
// Control characters made visible in messages.
#include "console/escaped.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Escaped, ControlsBecomeVisibleAndCharactersStay) {
  const struct {
    const char* name;
    // A std::string, so that the row with a NUL keeps all three bytes. Some literals are split
    // because a hex escape swallows every hex digit after it: "\x9b2J" would not be 0x9b followed
    // by "2J".
    std::string text;
    std::string shown;
  } cases[] = {
      {"a plain name", "xterm-256color", "xterm-256color"},
      {"an OSC that would set the title", "\x1b]0;x\x07", "\\e]0;x\\x07"},
      {"line ends, tab and DEL", "a\r\nb\tc\x7f", "a\\x0d\\x0ab\\x09c\\x7f"},
      {"a NUL inside", std::string("a\0b", 3), "a\\x00b"},
      {"a backslash is doubled, so that nothing reads as an escape", "a\\e", "a\\\\e"},
      {"UTF-8 characters stay", "se\xc3\xb1or \xe2\x82\xac", "se\xc3\xb1or \xe2\x82\xac"},
      {"a C1 control as a character", "\xc2\x9b" "2J", "\\u009b2J"},
      {"a C1 control as a lone byte", "\x9b" "2J", "\\x9b2J"},
      {"broken and overlong UTF-8", "\xc3" "a\xc0\xaf\xed\xa0\x80", "\\xc3a\\xc0\\xaf\\xed\\xa0\\x80"},
      {"a character cut at the end", "a\xe2\x82", "a\\xe2\\x82"},
      {"nothing", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(con::escaped(c.text), c.shown);
  }
}

}  // namespace
