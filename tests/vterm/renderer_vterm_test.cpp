// SPDX-License-Identifier: MIT
// What a terminal shows is the grid: every frame of whole games and of random grids, drawn by
// the renderer for each kind of terminal and read back from libvterm.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game/juego.h"
#include "support/console_fixture.h"
#include "vterm/grid_script.h"
#include "vterm/renderer_check.h"

namespace {

using vt::Kind;

// The screens a whole game shows, in order, with the cursor where a key is read.
struct Frame {
  std::shared_ptr<const con::Grid> grid;
  bool cursor;
};

class GameFrames : public ConsoleTest {
 public:
  void TestBody() override {}
  std::vector<Frame> play(const char* keys, std::int64_t second) {
    SetUp();
    device.set_calendar_second(second, true);
    device.type(keys);
    run([] { juego(); });
    std::vector<Frame> frames;
    for (const con::Event& e : device.timeline())
      if (e.screen) frames.push_back({e.screen, e.kind == con::Event::Kind::KeyWait});
    TearDown();
    return frames;
  }
};

// Two hands and a change of mind, then the credits and the farewell: every screen the game has.
const std::vector<Frame>& whole_game() {
  static const std::vector<Frame> frames =
      GameFrames().play("k1\n1\n2\n1\n1\n2\n1\n5\n2\n2\n9\nxy", 1234);
  return frames;
}

class KindTest : public ::testing::TestWithParam<Kind> {};

TEST_P(KindTest, EveryFrameOfAWholeGame) {
  const auto& frames = whole_game();
  ASSERT_GT(frames.size(), 1000u);
  vt::RendererCheck check(GetParam(), 80, 50);
  ASSERT_TRUE(check.started()) << check.failure();
  for (const Frame& f : frames) ASSERT_TRUE(check.draw(*f.grid, f.cursor)) << check.failure();
}

// The game on a terminal of the 40 rows it uses, made too small now and then and big again.
TEST_P(KindTest, TheGameOnTheRowsItUsesAndAfterTheNotice) {
  const auto& frames = whole_game();
  vt::RendererCheck check(GetParam(), 80, 40);
  ASSERT_TRUE(check.started()) << check.failure();
  for (std::size_t i = 0; i < frames.size(); i += 7) {
    // Now and then the window is made too small, then big again, as a player does.
    if (i % 301 == 0) check.resize(i % 2 ? 60 : 80, i % 2 ? 40 : 30);
    if (i % 301 == 7) check.resize(80, i % 3 ? 50 : 40);
    ASSERT_TRUE(check.draw(*frames[i].grid, frames[i].cursor)) << check.failure();
  }
}

// A few seconds of what the fuzzer does for longer (tests/fuzz/renderer_fuzzer.cpp).
TEST_P(KindTest, RandomGridsWithResizesAndTheNotice) {
  std::mt19937 random(20250101u + static_cast<unsigned>(GetParam().name[0]));
  std::vector<std::uint8_t> bytes(6000);
  int frames = 0;
  for (int script = 0; script < 12; ++script) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    vt::Choices in(bytes.data(), bytes.size());
    const vt::ScriptResult r = vt::check_script(GetParam(), in, 150);
    ASSERT_TRUE(r.ok) << "script " << script << ": " << r.failure;
    frames += r.frames;
  }
  EXPECT_GT(frames, 1000);
}

// Every attribute on one screen, then the same with the colours turned round: more colour
// combinations than an 8-colour terminal has pairs (64 against 63 besides its own colours).
TEST_P(KindTest, EveryAttributeAtOnce) {
  vt::RendererCheck check(GetParam(), 80, 50);
  ASSERT_TRUE(check.started()) << check.failure();
  con::Grid g;
  for (int turn = 0; turn < 2; ++turn) {
    for (int a = 0; a < 256; ++a) {
      g.move_cursor(1 + a % 64, 1 + a / 64 + turn * 8);
      g.set_attribute(static_cast<std::uint8_t>(turn == 0 ? a : 255 - a));
      g.put_attributed(turn == 0 ? 'X' : 0xDB);
    }
    ASSERT_TRUE(check.draw(g, false)) << check.failure();
  }
}

// Every character of code page 437, alone and in runs (curses sends a run as one character
// and a repeat): its glyph, or on each terminal its stand-in.
TEST_P(KindTest, EveryCharacterAtOnce) {
  vt::RendererCheck check(GetParam(), 80, 50);
  ASSERT_TRUE(check.started()) << check.failure();
  con::Grid g;
  g.set_attribute(0x1F);
  for (int ch = 0; ch < 256; ++ch) {
    g.move_cursor(1 + ch % 64, 2 + ch / 64);
    g.put_attributed(static_cast<std::uint8_t>(ch));
    g.move_cursor(1 + ch % 8 * 10, 8 + ch / 8);
    for (int n = 0; n < 10; ++n) g.put_attributed(static_cast<std::uint8_t>(ch));
  }
  ASSERT_TRUE(check.draw(g, false)) << check.failure();
}

// The terminal grows from 80x40 to 80x50 before anything is drawn, then the game's table
// scrolls a line in from the bottom row: the whole screen in colour.
TEST_P(KindTest, GrownBeforeTheFirstFrame) {
  vt::RendererCheck check(GetParam(), 80, 40);
  ASSERT_TRUE(check.started()) << check.failure();
  check.resize(80, 50);
  con::Grid g;
  g.set_attribute(0x2F);
  g.clear();
  ASSERT_TRUE(check.draw(g, false)) << check.failure();
  g.move_cursor(1, con::Grid::kRows);
  g.set_attribute(0x1E);
  for (const char* c = "SCROLLED\n"; *c != '\0'; ++c) g.put_attributed(static_cast<std::uint8_t>(*c));
  ASSERT_TRUE(check.draw(g, false)) << check.failure();
}

// Windows one column wide, where curses has no cell left of the bottom-right one.
TEST_P(KindTest, OneColumnWide) {
  vt::RendererCheck check(GetParam(), 80, 50);
  ASSERT_TRUE(check.started()) << check.failure();
  con::Grid g;
  g.set_attribute(0x1E);
  g.clear();
  for (const auto& [cols, rows] : {std::pair{1, 1}, {1, 30}, {2, 1}, {80, 50}, {1, 2}}) {
    check.resize(cols, rows);
    ASSERT_TRUE(check.draw(g, false)) << check.failure();
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, KindTest, ::testing::ValuesIn(vt::terminal_kinds()),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// The emulator's two corrections of libvterm 0.1: xterm's direct colours, and the repeat.
TEST(EmulatorTest, DirectColourInXtermsColonFormIsReadAsSent) {
  vt::Emulator e(30, 2, true);
  e.feed("\x1b[38:2::255:0:0m\x1b[48:2::0:1:0mA");
  EXPECT_EQ(e.at(0, 0).fg, (vt::Colour{vt::Colour::Kind::Rgb, 0xFF0000}));
  EXPECT_EQ(e.at(0, 0).bg, (vt::Colour{vt::Colour::Kind::Rgb, 0x000100}));
  // The same letters as text are text.
  e.feed("\x1b[m48:2::%");
  std::string text;
  for (int x = 1; x <= 7; ++x) text += static_cast<char>(e.at(x, 0).glyph);
  EXPECT_EQ(text, "48:2::%");
}

TEST(EmulatorTest, TheCharacterAfterARepeatEndingOneShortOfTheMarginStays) {
  vt::Emulator e(10, 2, true);
  e.feed("\x1b[1;1HA\x1b[8bZ");
  EXPECT_EQ(e.at(8, 0).glyph, U'A');
  EXPECT_EQ(e.at(9, 0).glyph, U'Z');
}

}  // namespace
