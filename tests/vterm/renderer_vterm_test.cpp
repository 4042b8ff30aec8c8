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
    backend.set_calendar_second(second, true);
    backend.type(keys);
    run([] { juego(); });
    std::vector<Frame> frames;
    for (const con::Event& e : backend.timeline())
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

// Not yet in the suite: both still find cells that differ (the bottom-right corner on
// screen and tmux after a resize, rows that curses scrolls with SU), not yet told apart
// into the renderer's faults and libvterm's. Run with --gtest_also_run_disabled_tests.
TEST_P(KindTest, DISABLED_TheGameOnTheRowsItUsesAndAfterTheNotice) {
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

TEST_P(KindTest, DISABLED_RandomGridsWithResizesAndTheNotice) {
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

INSTANTIATE_TEST_SUITE_P(Terminals, KindTest, ::testing::ValuesIn(vt::terminal_kinds()),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

TEST(EmulatorTest, DirectColourInXtermsColonFormIsReadAsSent) {
  vt::Emulator e(10, 2, true);
  e.feed("\x1b[38:2::255:255:255m\x1b[48:2::0:1:0mA");
  EXPECT_EQ(e.at(0, 0).fg, (vt::Colour{vt::Colour::Kind::Rgb, 0xFFFFFF}));
  EXPECT_EQ(e.at(0, 0).bg, (vt::Colour{vt::Colour::Kind::Rgb, 0x000100}));
}

}  // namespace
