// SPDX-License-Identifier: MIT
// The loop of hands and the play-again menu, through whole games on scripted keys. At second 0
// every draw takes the head of the deck: the player gets A, 2 (13) and the PC 3, 4 (7); a stand
// lets the PC draw 5 and 6 and win with 18.
#include <gtest/gtest.h>

#include <string>

#include "game/juego.h"
#include "support/console_fixture.h"

using testing_support::events_of;
using testing_support::row_text;

class JuegoTest : public ConsoleTest {
 protected:
  void preparar(con::HeadlessDevice& b) override { b.set_calendar_second(0); }
};

TEST_F(JuegoTest, TwelveAtTheStartMenuLeavesTheTwoForThePlayAgainMenu) {
  // Loading key, "12" at the start menu, bet 100, stand; then only the two keys of the final
  // screens: the play-again menu must take its 2 from the start menu's line.
  device.type("k12\n1\n2\nxy");
  EXPECT_EQ(run([] { juego(); }), 0);
  EXPECT_EQ(device.keys_left(), 0u);
  EXPECT_TRUE(mostrado(18, 20, "TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 900"));
  EXPECT_FALSE(mostrado(55, 37, "OPCION NO VALIDA"));
  EXPECT_TRUE(mostrado(37, 30, "PRESIONE CUALQUIER TECLA PARA SALIR..."));
}

TEST_F(JuegoTest, PlayAgainMenuOverwritesTheHandMenu) {
  device.type("k1\n1\n2\n2\n");
  run([] { juego(); });
  const con::Event* again = nullptr;
  for (const auto& e : events_of(device, con::Event::Kind::KeyWait))
    if (row_text(*e->screen, 35, 55, 72) == "ELIGE UNA OPCION: " && e->value == '2') again = e;
  ASSERT_NE(again, nullptr);
  const con::Grid& g = *again->screen;
  EXPECT_EQ(row_text(g, 28, 55, 69), "OTRA VEZ     :1");
  EXPECT_EQ(row_text(g, 30, 55, 69), "YA NO        :2");
  EXPECT_EQ(row_text(g, 32, 55, 69), std::string(15, ' '));
  EXPECT_EQ(row_text(g, 35, 55, 72), "ELIGE UNA OPCION: ");
  EXPECT_EQ(g.at(55, 28).attr, 0x2F);
  EXPECT_EQ(row_text(g, 31, 30, 45), "-> LA PC GANA!!!") << "the settled hand stays in view";
}

TEST_F(JuegoTest, InvalidPlayAgainAnswerEndsTheGame) {
  // The end of input counts as an invalid answer too; the final score screen then reads no
  // key, so the timeline has no picture of it.
  struct Case { const char* answer; bool final_score_seen; } cases[] = {
      {"3\n", true}, {"0\n", true}, {"a\n", true}, {"-1\n", true}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.answer)));
    con::HeadlessDevice& b = consola_nueva();
    b.type("k1\n1\n2\n");
    b.type(c.answer);
    b.type("xy");
    EXPECT_EQ(run([] { juego(); }), 0);
    bool message = false, final_score = false;
    for (const auto& e : b.timeline()) {
      if (!e.screen) continue;
      if (e.kind == con::Event::Kind::Delay && e.value == 900 &&
          row_text(*e.screen, 37, 55, 70) == "OPCION NO VALIDA")
        message = true;
      if (row_text(*e.screen, 20, 18, 59) == "TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 900")
        final_score = true;
    }
    EXPECT_TRUE(message);
    EXPECT_EQ(final_score, c.final_score_seen);
    EXPECT_EQ(b.exit_status(), 0);
  }
}

TEST_F(JuegoTest, EveryHandStartsFromAFullDeckInOrder) {
  // Three hands at the same second deal the same four cards each time.
  device.type("k1\n1\n2\n1\n1\n2\n1\n1\n2\n2\nxy");
  EXPECT_EQ(run([] { juego(); }), 0);
  int deals = 0;
  for (const auto& e : events_of(device, con::Event::Kind::KeyWait))
    if (e->value == '2' && row_text(*e->screen, 28, 55, 69) == "PEDIR OTRA   :1") {
      ++deals;
      EXPECT_EQ(e->screen->at(4, 13).ch, 'A');
      EXPECT_EQ(e->screen->at(8, 13).ch, '2');
      EXPECT_EQ(e->screen->at(4, 28).ch, '3');
      EXPECT_EQ(e->screen->at(8, 28).ch, '4');
    }
  EXPECT_EQ(deals, 3);
  EXPECT_TRUE(mostrado(18, 20, "TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 700"));
  EXPECT_EQ(nodos::vivos(), 0u) << "each deck was released after its hand";
}

TEST_F(JuegoTest, NoMemoryForTheDeckEndsTheProgramWithTheMessage) {
  device.type("k1\n");
  nodos::fallar_tras(30);
  EXPECT_EQ(run([] { juego(); }), 0);
  EXPECT_EQ(row_text(screen(), 15, 5, 37), "Fallo en la asignacion de memoria");
}
