// SPDX-License-Identifier: MIT
// The line edition's answers: bytes as read become whole lines, and lines the keys the game
// reads, a line at a time for a pause.
#include "platform/line/typed_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace con::line {
namespace {

// Every key a line read would take, as text: characters as they are, Enter as '|'.
std::string keys(TypedLines& typed) {
  std::string out;
  while (const auto key = typed.next_key()) out += key->ch == '\r' ? '|' : static_cast<char>(key->ch);
  return out;
}

TEST(TypedLines, BytesBecomeTheKeysOfWholeLines) {
  const struct {
    const char* name;
    bool utf8;
    std::vector<std::string> reads;
    bool finished;
    std::string keys;
  } cases[] = {
      {"a line and its Enter", true, {"1\n"}, false, "1|"},
      {"a line still being typed is not there yet", true, {"1\n", "23"}, false, "1|"},
      {"lines typed ahead, in order", true, {"1\n2\n\n3\n"}, false, "1|2||3|"},
      {"a line in pieces", true, {"1", "2", "\n"}, false, "12|"},
      {"a carriage return before the line feed is dropped", true, {"1\r\n\r\n"}, false, "1||"},
      {"carriage returns alone end lines", true, {"\r1\r1\r2\r"}, false, "|1|1|2|"},
      {"CR LF split between two reads is one Enter", true, {"1\r", "\n2\r", "\n"}, false, "1|2|"},
      {"LF CR is two Enters", true, {"1\n\r2\n"}, false, "1||2|"},
      {"CR CR LF is two Enters", true, {"1\r\r\n2\n"}, false, "1||2|"},
      {"the end of input after a CR adds no line", true, {"1\r"}, true, "1|"},
      {"UTF-8 into the code page", true, {"\xC3\xB1" "a\n"}, false, "\xA4" "a|"},
      {"a character the code page lacks types nothing", true, {"\xE2\x82\xAC" "1\n"}, false, "1|"},
      {"broken UTF-8 types nothing", true, {"\xC3" "1\xFF\xE2\x82" "2\n"}, false, "12|"},
      {"without UTF-8 only ASCII is typed", false, {"\xC3\xB1" "1\n"}, false, "1|"},
      {"controls are not typed, Tab is, Delete edits as Backspace", true,
       {"\x04" "1\x1b\t2\x7f\x08\n"}, false, "1\t2\x08\x08|"},
      {"the end of input keeps a last line without Enter", true, {"1\n3"}, true, "1|3"},
      {"no input at all", true, {}, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TypedLines typed(c.utf8);
    for (const std::string& r : c.reads) typed.feed(r);
    if (c.finished) typed.finish();
    EXPECT_EQ(keys(typed), c.keys);
    EXPECT_EQ(typed.ended(), c.finished);
  }
}

TEST(TypedLines, APauseTakesAWholeLine) {
  TypedLines typed(true);
  typed.feed("xyz\n\n12\n");
  EXPECT_EQ(typed.next_line()->ch, 'x');  // the rest of the line goes with it
  EXPECT_EQ(typed.next_line()->ch, '\r');  // an empty line answers with Enter
  EXPECT_EQ(typed.next_key()->ch, '1');
  EXPECT_EQ(typed.next_line()->ch, '2');  // what a read left of its line
  EXPECT_FALSE(typed.next_line().has_value());
  EXPECT_FALSE(typed.ended());
  typed.finish();
  EXPECT_TRUE(typed.ended());
  typed.feed("1\n");  // nothing is read after the end
  EXPECT_TRUE(typed.ended());
}

TEST(TypedLines, AnEndlessLineIsCutAndTheNextOneStillCounts) {
  TypedLines typed(true);
  typed.feed(std::string(TypedLines::kMaxLineBytes + 5000, '7'));
  typed.feed("\n1\n");
  const std::string all = keys(typed);
  EXPECT_EQ(all, std::string(TypedLines::kMaxLineBytes, '7') + "|1|");
}

}  // namespace
}  // namespace con::line

namespace con::line {
namespace {

TEST(TypedLines, ALineOfOneCharacterAloneIsTakenAwayWhole) {
  const struct {
    const char* typed;
    bool finished;
    bool taken;
    std::string left;  // the keys the game still gets
  } cases[] = {
      {"?\n1\n", false, true, "1|"},
      {"  ? \n1\n", false, true, "1|"},
      {"?", true, true, ""},  // the last line, without its Enter
      {"??\n", false, false, "??|"},
      {"1?\n", false, false, "1?|"},
      {"\n", false, false, "|"},
      {"", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypedLines typed(true);
    typed.feed(c.typed);
    if (c.finished) typed.finish();
    EXPECT_EQ(typed.take_alone('?'), c.taken);
    EXPECT_EQ(keys(typed), c.left);
  }
  // A line a read has begun is the game's.
  TypedLines typed(true);
  typed.feed("?\n");
  ASSERT_TRUE(typed.next_key());
  EXPECT_FALSE(typed.take_alone('?'));
}

}  // namespace
}  // namespace con::line
