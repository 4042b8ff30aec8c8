// SPDX-License-Identifier: MIT
// The session over a device: what it presents, how a delay ends when the game stood still or
// the device wakes early, keys delivered in one wait, the phases of a device that draws them,
// and the tones of a device that schedules them.
#include "console/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::int64_t kMs = 1'000'000;

struct Presented {
  con::Grid grid;
  bool cursor;
  con::raster::Phase phase;
};

// A device on a virtual clock. Each wait brings the next scripted wake (the end of input at
// a read once the script is done); a wake that stood still comes back after that time, any
// other at the wait's deadline, the first of them `early_ns` before it.
class FakeDevice final : public con::Device {
 public:
  Traits kind;
  std::int64_t now = 0;
  std::int64_t early_ns = 0;
  std::vector<con::Wake> script;
  std::vector<con::Wait> waits;
  std::vector<Presented> presents;
  std::vector<std::pair<int, std::int64_t>> tones;  // hz (0: silence) and the time given

  Traits traits() const override { return kind; }
  void present(const con::Frame& f) override { presents.push_back({f.grid, f.cursor, f.phase}); }
  void wait(const con::Wait& w, con::Wake& wake) override {
    waits.push_back(w);
    if (next_ < script.size())
      wake = script[next_++];
    else
      wake.ended = w.what != con::Awaiting::Time;
    if (wake.stood_still_ns > 0) {
      now += wake.stood_still_ns;
      return;
    }
    std::int64_t until = w.until_ns;
    if (w.phase_ns >= 0 && (until < 0 || w.phase_ns < until)) until = w.phase_ns;
    if (until >= 0) now = std::max(now, until - early_ns);
    early_ns = 0;
  }
  std::int64_t monotonic_ns() override { return now; }
  std::int64_t calendar_seconds() override { return 0; }
  void tone(int hz, std::int64_t at_ns) override { tones.push_back({hz, at_ns}); }
  void silence(std::int64_t at_ns) override { tones.push_back({0, at_ns}); }
  void bell() override {}
  [[noreturn]] void leave(int status) override { throw status; }

 private:
  std::size_t next_ = 0;
};

con::Wake typed(std::string_view keys) {
  con::Wake wake;
  for (char c : keys) wake.keys.push_back(con::Key::character(static_cast<std::uint8_t>(c)));
  return wake;
}

TEST(SessionTest, PresentsOnlyWhatChanged) {
  FakeDevice device;
  con::Grid grid;
  con::Session session(device, grid);
  session.delay(10);
  session.delay(10);
  EXPECT_EQ(device.presents.size(), 1u) << "the same screen twice";
  grid.put_attributed('X');
  session.delay(10);
  ASSERT_EQ(device.presents.size(), 2u);
  EXPECT_EQ(device.presents[1].grid.at(1, 1).ch, 'X');
  device.script = {typed("a"), typed("b")};
  EXPECT_EQ(session.read_key(true).ch, 'a');
  ASSERT_EQ(device.presents.size(), 3u) << "the cursor shows at a line";
  EXPECT_TRUE(device.presents[2].cursor);
  EXPECT_EQ(session.read_key(true).ch, 'b');
  EXPECT_EQ(device.presents.size(), 3u);
  EXPECT_TRUE(session.read_key(false).is_end());
  EXPECT_EQ(device.presents.size(), 4u) << "and goes at a key";
  EXPECT_THROW(session.exit(3), int);
  EXPECT_EQ(device.presents.size(), 4u) << "nothing new to show at the exit";
}

// Whatever changed the grid since the last blocking point is shown at the next one, however
// it was changed; a change undone before it is not.
TEST(SessionTest, EveryWayOfChangingTheGridIsShown) {
  const struct {
    const char* name;
    void (*change)(con::Grid&);
    bool shown;
  } cases[] = {
      {"a stretch written", [](con::Grid& g) { g.write("AB", true); }, true},
      {"plain output", [](con::Grid& g) { g.put_plain('Z'); }, true},
      {"attributed output", [](con::Grid& g) { g.put_attributed('Z'); }, true},
      {"a clear in another colour",
       [](con::Grid& g) {
         g.set_attribute(0x1F);
         g.clear();
       },
       true},
      {"the cursor moved", [](con::Grid& g) { g.move_cursor(40, 25); }, true},
      {"the attribute changed", [](con::Grid& g) { g.set_attribute(0x4E); }, true},
      {"a reset after a write",
       [](con::Grid& g) {
         g.write("x", true);
         g.reset();
       },
       true},
      {"a write undone",
       [](con::Grid& g) {
         g.move_cursor(1, 1);
         g.write("Q", true);
         g.move_cursor(1, 1);
         g.write("P", true);
         g.move_cursor(3, 3);
       },
       false},
      {"nothing at all", [](con::Grid&) {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDevice device;
    con::Grid grid;
    grid.move_cursor(1, 1);
    grid.write("P", true);
    grid.move_cursor(3, 3);
    con::Session session(device, grid);
    session.delay(10);
    c.change(grid);
    session.delay(10);
    ASSERT_EQ(device.presents.size(), c.shown ? 2u : 1u);
    EXPECT_TRUE(device.presents.back().grid == grid);
  }
}

TEST(SessionTest, ADelayEndsAtItsDeadline) {
  struct Case {
    const char* what;
    std::int64_t stood_still_ns;  // in the first wait
    std::int64_t early_ns;        // each wait wakes this much before its deadline
    std::int64_t slack_ns;
    std::size_t waits;
    std::int64_t ends_at;
  } cases[] = {
      {"on time", 0, 0, 0, 1, 100 * kMs},
      {"stood still: the end moves on as much", 300 * kMs, 0, 0, 2, 400 * kMs},
      {"woken early: waits again", 0, kMs / 4, 0, 2, 100 * kMs},
      {"woken early within the slack", 0, kMs / 4, kMs / 2, 1, 100 * kMs - kMs / 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDevice device;
    device.kind.deadline_slack_ns = c.slack_ns;
    device.early_ns = c.early_ns;
    con::Wake first;
    first.stood_still_ns = c.stood_still_ns;
    device.script = {first};
    con::Grid grid;
    con::Session session(device, grid);
    session.delay(100);
    EXPECT_EQ(device.waits.size(), c.waits);
    EXPECT_EQ(device.waits.back().until_ns, 100 * kMs + c.stood_still_ns);
    EXPECT_EQ(device.now, c.ends_at);
  }
}

TEST(SessionTest, DelaysFollowOnUnlessTheGameWasStopped) {
  for (const bool interrupted : {false, true}) {
    SCOPED_TRACE(interrupted ? "stopped during the first" : "one after the other");
    FakeDevice device;
    con::Wake first;
    first.interrupted = interrupted;
    device.script = {first};
    con::Grid grid;
    con::Session session(device, grid);
    session.delay(100);
    device.now += 30 * kMs;  // drawing
    session.delay(100);
    EXPECT_EQ(device.waits.back().until_ns, interrupted ? 230 * kMs : 200 * kMs);
  }
}

TEST(SessionTest, KeysOfOneWaitAreReadOneByOneAndTypedAheadWaitForTheRead) {
  FakeDevice device;
  con::Wake line = typed("12\r");
  line.ended = true;
  device.script = {typed("x"), line};
  con::Grid grid;
  con::Session session(device, grid);
  session.delay(50);  // the x comes during the delay
  std::string got;
  for (con::Key k = session.read_key(true); !k.is_end(); k = session.read_key(true))
    got += static_cast<char>(k.ch);
  EXPECT_EQ(got, "x12\r");
  EXPECT_EQ(device.waits.size(), 2u) << "the line came in one wait, the end with it";
  EXPECT_TRUE(session.read_key(false).is_end());
}

TEST(SessionTest, APixelDeviceIsShownEachBlinkPhase) {
  FakeDevice device;
  device.kind.blink_phases = true;
  device.kind.cursor_phases = true;
  con::Grid grid;
  con::Session session(device, grid);
  session.delay(1000);
  EXPECT_EQ(device.waits.size(), 1u) << "nothing blinks: no phase to wait for";
  EXPECT_EQ(device.waits[0].phase_ns, -1);

  grid.set_attribute(con::kBlinkBit | 0x0F);
  grid.put_attributed('*');
  device.waits.clear();
  device.presents.clear();
  session.delay(1000);  // from 1000 ms after the first frame: frames 96 and 128 flip the blink
  ASSERT_EQ(device.waits.size(), 3u);
  EXPECT_EQ(device.waits[0].phase_ns, 1372 * kMs);
  EXPECT_EQ(device.waits[1].phase_ns, 1829 * kMs);
  ASSERT_EQ(device.presents.size(), 3u);
  EXPECT_TRUE(device.presents[0].phase.blink_shown);
  EXPECT_FALSE(device.presents[1].phase.blink_shown);
  EXPECT_TRUE(device.presents[2].phase.blink_shown);
  EXPECT_FALSE(device.presents[2].phase.cursor_on) << "no cursor outside a line";
}

TEST(SessionTest, TimedTonesStartTheTimelineThatTheNextDelayFollows) {
  for (const bool timed : {false, true}) {
    SCOPED_TRACE(timed ? "scheduled tones" : "tones at once");
    FakeDevice device;
    device.kind.timed_tones = timed;
    device.script = {typed("k")};
    con::Grid grid;
    con::Session session(device, grid);
    session.read_key(false);
    device.now = 5 * kMs;
    session.tone(440);
    device.now = 7 * kMs;  // the frame drawn
    session.delay(100);
    session.silence();
    const std::int64_t end = timed ? 105 * kMs : 107 * kMs;
    EXPECT_EQ(device.waits.back().until_ns, end);
    ASSERT_EQ(device.tones.size(), 2u);
    EXPECT_EQ(device.tones[0], (std::pair<int, std::int64_t>{440, 5 * kMs}));
    EXPECT_EQ(device.tones[1], (std::pair<int, std::int64_t>{0, end})) << "the silence at the delay's end";
  }
}

}  // namespace
