// SPDX-License-Identifier: MIT
// The start menu: its lines, invalid answers one character at a time, leaving, end of input.
#include <gtest/gtest.h>

#include "game/juego.h"
#include "support/console_fixture.h"
#include "support/pila_vigilada.h"

using testing_support::events_of;
using testing_support::row_text;

class PreguntaTest : public ConsoleTest {
 protected:
  void preparar(con::HeadlessDevice&) override {
    con::textbackground(2);
    con::clrscr();
  }
};

TEST_F(PreguntaTest, OneStartsTheGameWithTheMenuWritten) {
  device.type("1\n");
  std::int16_t got = 0;
  EXPECT_EQ(run([&] { got = pregunta(); }), std::nullopt);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(row_text(screen(), 25, 20, 53), "    JUGAR:1                SALIR:2");
  EXPECT_EQ(row_text(screen(), 27, 20, 45), "            ELIGE OPCION:1");
  EXPECT_EQ(screen().at(24, 25).attr, 0x2F) << "white on the title's green";
  EXPECT_EQ(events_of(device, con::Event::Kind::Delay).size(), 0u);
}

TEST_F(PreguntaTest, EachInvalidCharacterOfTheLineIsAnsweredAlone) {
  device.type("abc\n");
  device.type("1\n");
  std::int16_t got = 0;
  run([&] { got = pregunta(); });
  EXPECT_EQ(got, 1);
  auto delays = events_of(device, con::Event::Kind::Delay);
  ASSERT_EQ(delays.size(), 3u);
  for (const auto* d : delays) {
    EXPECT_EQ(d->value, 900);
    EXPECT_EQ(row_text(*d->screen, 29, 31, 46), "OPCION NO VALIDA");
  }
  // The three answers came from one line: the menu waited for the second line only after them.
  auto waits = events_of(device, con::Event::Kind::KeyWait);
  ASSERT_EQ(waits.size(), 6u);  // a, b, c, Enter, then 1 and Enter
  EXPECT_EQ(waits[3]->at_ms, 0) << "the whole line was typed before the first message";
  EXPECT_EQ(waits[4]->at_ms, 2700) << "the next line is read after the three messages";
  EXPECT_EQ(row_text(screen(), 29, 31, 46), std::string(16, ' ')) << "erased afterwards";
}

TEST_F(PreguntaTest, ManyInvalidAnswersDoNotGrowAnything) {
  // A line too long is cut to the 127 characters a line holds; then thousands of lines, each
  // one answer. Every answer is read from the same depth of the stack: the menu asks again by
  // its loop, not by calling itself.
  testing_support::PilaVigilada pila(device);
  con::attach(pila);
  device.keep_snapshots(false);
  device.type(std::string(5000, 'x') + "\n");
  constexpr std::size_t kLineas = 5000;
  std::string lineas;
  for (std::size_t i = 0; i < kLineas; ++i) lineas += "x\n";
  device.type(lineas);
  device.type("1\n");
  std::int16_t got = 0;
  run([&] { got = pregunta(); });
  EXPECT_EQ(got, 1);
  EXPECT_EQ(events_of(device, con::Event::Kind::Delay).size(), 127u + kLineas)
      << "one message for each answer, 127 of them from the long line";
  EXPECT_EQ(device.keys_left(), 0u);
  EXPECT_GT(pila.lecturas(), 2 * kLineas);
  EXPECT_LT(pila.crecimiento(), 1024u) << "the stack grew with the answers";
}

TEST_F(PreguntaTest, TwoOrEndOfInputLeavesThroughTheCredits) {
  struct Case { const char* typed; } cases[] = {{"2\n"}, {"   2\n"}, {""}, {"x\n"}, {"\x04"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.typed)));
    con::HeadlessDevice& b = consola_nueva();
    b.type(c.typed);
    auto status = run([] { pregunta(); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(b.exit_status(), 0);
  }
}
