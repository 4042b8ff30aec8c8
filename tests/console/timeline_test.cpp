// SPDX-License-Identifier: MIT
// Delays, tones, the calendar and the exit as the headless device records them.
#include <gtest/gtest.h>

#include "support/console_fixture.h"

// Drives console operations and then checks what the headless device recorded: a timeline of
// delay, tone, silence and exit events, with a copy of the screen on delays. Time is virtual: it
// moves by the amounts passed to delay.
class TimelineTest : public ConsoleTest {};

TEST_F(TimelineTest, DelaysAdvanceTheVirtualClockAndSnapshotTheScreen) {
  con::gotoxy(3, 3);
  con::cprintf("A");
  con::delay(100);
  con::cprintf("B");
  con::delay(250);
  // A negative delay is still recorded, but as 0 ms, so the clock ends at 100 + 250 + 0 = 350.
  con::delay(-5);
  EXPECT_EQ(device.now_ms(), 350);
  auto delays = testing_support::events_of(device, con::Event::Kind::Delay);
  ASSERT_EQ(delays.size(), 3u);
  EXPECT_EQ(delays[0]->at_ms, 0);
  EXPECT_EQ(delays[0]->value, 100);
  EXPECT_EQ(delays[0]->screen->at(4, 3).ch, ' ');
  EXPECT_EQ(delays[1]->screen->at(4, 3).ch, 'B');
  EXPECT_EQ(delays[2]->value, 0);
}

TEST_F(TimelineTest, SoundBelowNineteenHertzIsIgnored) {
  con::sound(1000);
  con::sound(18);
  con::nosound();
  const auto& t = device.timeline();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].kind, con::Event::Kind::Tone);
  EXPECT_EQ(t[0].value, 1000);
  EXPECT_EQ(t[1].kind, con::Event::Kind::Silence);
}

TEST_F(TimelineTest, CalendarSecondFixedOrAdvancing) {
  device.set_calendar_second(70000);
  con::delay(5000);
  EXPECT_EQ(con::time(), 70000);
  device.set_calendar_second(10, true);
  // Seconds count from the device's start, not from the call that set the calendar: 5000 + 1500 ms
  // is 6 whole seconds, and 10 + 6 = 16.
  con::delay(1500);
  EXPECT_EQ(con::time(), 16);
}

TEST_F(TimelineTest, ExitUnwindsToTheTestWithItsStatus) {
  auto status = run([] { con::exit(3); });
  EXPECT_EQ(status, 3);
  EXPECT_EQ(device.exit_status(), 3);
  EXPECT_EQ(device.timeline().back().kind, con::Event::Kind::Exit);
}
