// SPDX-License-Identifier: MIT
// The start-up probe's reading of the terminal's answers: the report of synchronized output
// and the cursor position after it, whole, cut anywhere, wrong or missing; and the round trip
// over a pipe that plays the terminal.
#include "platform/terminal/sync_probe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/terminal/utf8_probe.h"

namespace con::term {
namespace {

constexpr const char* kPosition = "\x1b[24;2R";

// What a terminal may answer, before its cursor position, and what the game makes of it.
const struct {
  const char* what;
  const char* answer;
  bool synchronized;
  const char* typed;  // what is left for the key decoder
} kAnswers[] = {
    {"known, reset", "\x1b[?2026;2$y", true, ""},
    {"known, set", "\x1b[?2026;1$y", true, ""},
    {"not recognized", "\x1b[?2026;0$y", false, ""},
    {"permanently reset", "\x1b[?2026;4$y", false, ""},
    {"permanently set: the markers would change nothing", "\x1b[?2026;3$y", false, ""},
    {"no answer to the question, only the position", "", false, ""},
    {"another mode's report is no answer", "\x1b[?2025;2$y", false, "\x1b[?2025;2$y"},
    {"an ANSI mode's report is no answer", "\x1b[2026;2$y", false, "\x1b[2026;2$y"},
    {"garbage: no value", "\x1b[?2026$y", false, "\x1b[?2026$y"},
    {"garbage: another final byte", "\x1b[?2026;2$z", false, "\x1b[?2026;2$z"},
    {"garbage: a value too long to read", "\x1b[?2026;99999999999$y", false, ""},
    {"keys typed before and after the answer", "k\x1b[A\x1b[?2026;2$yq", true, "k\x1b[Aq"},
};

TEST(SyncProbeTest, EachAnswerWholeAndCutAtEveryByte) {
  for (const auto& a : kAnswers) {
    SCOPED_TRACE(a.what);
    const std::string all = std::string(a.answer) + kPosition;
    for (std::size_t cut = 0; cut <= all.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      TerminalAnswers answers(false);
      const bool first = answers.feed(all.substr(0, cut));
      EXPECT_EQ(first, cut == all.size());
      // Cut inside a report, the rest is worth waiting for.
      if (!first && cut > 0 && all[cut - 1] != 'y' && std::string(a.answer).find('\x1b') == 0 &&
          std::string(a.typed).empty())
        EXPECT_TRUE(answers.answer_begun());
      EXPECT_TRUE(answers.feed(all.substr(cut)));
      EXPECT_TRUE(answers.done());
      EXPECT_EQ(answers.synchronized(), a.synchronized);
      EXPECT_EQ(answers.utf8(), std::nullopt);  // not asked
      EXPECT_EQ(answers.take_typed(), a.typed);
    }
  }
}

TEST(SyncProbeTest, WithoutAnyAnswerThereIsNoWrapper) {
  TerminalAnswers answers(true);
  EXPECT_FALSE(answers.feed(""));
  EXPECT_FALSE(answers.feed("x"));
  EXPECT_FALSE(answers.done());
  EXPECT_FALSE(answers.answer_begun());
  EXPECT_FALSE(answers.synchronized());
  EXPECT_EQ(answers.utf8(), std::nullopt);
  // The mode's report alone, the position never come: the report counts.
  TerminalAnswers reported(false);
  EXPECT_FALSE(reported.feed("\x1b[?2026;2$y"));
  EXPECT_TRUE(reported.synchronized());
}

TEST(SyncProbeTest, TheUtf8ColumnComesInTheSameRoundTrip) {
  const struct {
    const char* answer;
    std::optional<bool> utf8;
    bool synchronized;
  } cases[] = {
      {"\x1b[?2026;2$y\x1b[5;2R", true, true},
      {"\x1b[5;3R", false, false},
      {"\x1b[?2026;0$y\x1b[5;2R", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.answer)));
    TerminalAnswers answers(true);
    EXPECT_TRUE(answers.feed(c.answer));
    EXPECT_EQ(answers.utf8(), c.utf8);
    EXPECT_EQ(answers.synchronized(), c.synchronized);
  }
}

TEST(SyncProbeTest, AReportCutAnywhereBeforeItsEndIsWaitedFor) {
  const struct {
    const char* bytes;
    bool waits;
  } cases[] = {
      {"\x1b", true},           {"\x1b[", true},          {"\x1b[?", true},
      {"\x1b[?2026", true},     {"\x1b[?2026;", true},    {"\x1b[?2026;2", true},
      {"\x1b[?2026;2$", true},  {"k\x1b[?20", true},      {"", false},
      {"k", false},             {"\x1b[?2026;2$y", false}, {"\x1b[?;", false},
      {"\x1b[?2026;$", false},  {"\x1b[?2026;2$$", false}, {"\x1b[A", false},
      {"\x1b[?2026;2;", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(ends_in_part_of_a_mode_report(c.bytes), c.waits);
  }
}

// The whole round trip, with a pipe for each direction: the terminal's answers are in the
// pipe before the question goes out, so nothing waits (the wait allowed is only an upper
// bound, for a probe that would not stop at the answer).
class AskTerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe2(to_game_, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(to_terminal_, O_CLOEXEC | O_NONBLOCK), 0);
  }
  void TearDown() override {
    for (int fd : {to_game_[0], to_game_[1], to_terminal_[0], to_terminal_[1]})
      if (fd >= 0) ::close(fd);
  }
  void terminal_says(const std::string& bytes) {
    ASSERT_EQ(::write(to_game_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void terminal_closes() {
    ::close(to_game_[1]);
    to_game_[1] = -1;
  }
  std::string asked() {
    char buffer[256];
    const ssize_t n = ::read(to_terminal_[0], buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }
  TerminalAnswers ask(bool utf8, std::string& typed) {
    return ask_terminal(to_game_[0], to_terminal_[1], 10'000, utf8, typed);
  }

  int to_game_[2] = {-1, -1};
  int to_terminal_[2] = {-1, -1};
};

TEST_F(AskTerminalTest, TheQuestionsGoOutInOneWriteAndTheAnswersAreRead) {
  terminal_says("\x1b[?2026;2$y\x1b[1;2Rxy");
  std::string typed = "a";
  const TerminalAnswers answers = ask(true, typed);
  EXPECT_EQ(asked(), "\r\xc3\xa9\x1b[?2026$p\x1b[6n\r\x1b[K");
  EXPECT_TRUE(answers.synchronized());
  EXPECT_EQ(answers.utf8(), true);
  EXPECT_EQ(typed, "axy");
}

TEST_F(AskTerminalTest, InAUtf8LocaleOnlyTheModeAndThePositionAreAsked) {
  terminal_says("\x1b[1;1R");
  std::string typed;
  const TerminalAnswers answers = ask(false, typed);
  EXPECT_EQ(asked(), "\x1b[?2026$p\x1b[6n");
  EXPECT_FALSE(answers.synchronized());
  EXPECT_EQ(answers.utf8(), std::nullopt);
}

TEST_F(AskTerminalTest, ATerminalThatClosesWithoutAnAnswerGetsNoWrapper) {
  terminal_says("\x1b[?2026");
  terminal_closes();
  std::string typed;
  const TerminalAnswers answers = ask(false, typed);
  EXPECT_FALSE(answers.done());
  EXPECT_FALSE(answers.synchronized());
  EXPECT_EQ(typed, "\x1b[?2026");  // the key decoder drops it
}

}  // namespace
}  // namespace con::term
