// SPDX-License-Identifier: MIT
// Whole games from the loading screen to their end, on scripted keys. At second 0 every
// draw takes the head of a fresh deck: the player is dealt A, 2 (13), the PC 3, 4 (7), and
// the further cards come 5, 6, 7, 8, 9 of hearts in order.
#include <gtest/gtest.h>

#include <string>

#include "game/juego.h"
#include "support/console_fixture.h"

using testing_support::events_of;
using testing_support::row_text;

namespace {

// The keys of one game, in the order the game reads them.
constexpr const char* kCargando = "k";      // any key ends the loading screen
constexpr const char* kJugar = "1\n";       // start menu
constexpr const char* kApuesta500 = "3\n";
constexpr const char* kApuesta100 = "1\n";
// Cards 5, 6 and 7: 18, 14, then 21 with five cards; the PC draws 8 and 9 and goes over.
constexpr const char* kManoGanada = "1\n1\n1\n";
// Stand on 13: the PC draws 5 and 6 and wins with 18.
constexpr const char* kManoPerdida = "2\n";
constexpr const char* kOtraVez = "1\n";
constexpr const char* kYaNo = "2\n";
constexpr const char* kSalir = "3\n";  // the hand menu's quit
constexpr const char* kTecla = "k";    // a key for the final score screen or the credits

std::string puntuacion(Puntos p) {
  return "TUS PUNTOS ACUMULADOS EN JUEGO FUERON: " + std::to_string(p);
}

}  // namespace

class PartidaTest : public ConsoleTest {
 protected:
  void preparar(con::HeadlessDevice& b) override { b.set_calendar_second(0); }

  void teclas(std::initializer_list<const char*> partes) {
    for (const char* p : partes) device.type(p);
  }
};

TEST_F(PartidaTest, WonBetOfFiveHundredThenStopShowsFifteenHundred) {
  teclas({kCargando, kJugar, kApuesta500, kManoGanada, kYaNo, kTecla, kTecla});
  EXPECT_EQ(run([] { juego(); }), 0);
  EXPECT_EQ(punt, 1500);
  EXPECT_TRUE(mostrado(52, 11, "   PUNTOS: 1000"));
  EXPECT_TRUE(mostrado(30, 16, "-> TU GANAS!!!"));
  EXPECT_TRUE(mostrado(18, 20, puntuacion(1500)));
  const auto tonos = events_of(device, con::Event::Kind::Tone);
  ASSERT_FALSE(tonos.empty());
  EXPECT_EQ(tonos[0]->value, 1000) << "the player's rising fanfare";
  EXPECT_EQ(device.keys_left(), 0u);
  EXPECT_EQ(nodos::vivos(), 0u) << "the deck was released after the hand";
}

TEST_F(PartidaTest, PointsPastSixteenBitsAreShownWhole) {
  punt = 32700;
  teclas({kCargando, kJugar, kApuesta500, kManoGanada, kOtraVez, kApuesta100, kSalir, kTecla,
          kTecla});
  EXPECT_EQ(run([] { juego(); }), 0);
  EXPECT_EQ(punt, 33200);
  EXPECT_TRUE(mostrado(52, 11, "   PUNTOS: 32700"));
  EXPECT_TRUE(mostrado(52, 11, "   PUNTOS: 33200")) << "the next hand's table";
  EXPECT_TRUE(mostrado(18, 20, puntuacion(33200))) << "the quit hand's bet unsettled";
}

TEST_F(PartidaTest, LosingEverything) {
  struct Caso {
    const char* nombre;
    const char* despues;  // the play-again answer after the hand that leaves 0 points
    std::optional<int> fin;
  };
  const Caso casos[] = {
      // No final score screen and no credits: the game just returns.
      {"then stop", kYaNo, std::nullopt},
      // The next table shows 0 points and the bankrupt notice; a key, then the credits.
      {"then play again", kOtraVez, 0},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    con::HeadlessDevice& b = consola_nueva();
    for (const char* p : {kCargando, kJugar, kApuesta500, kManoPerdida, kOtraVez, kApuesta500,
                          kManoPerdida, caso.despues, kTecla, kTecla})
      b.type(p);

    EXPECT_EQ(run([] { juego(); }), caso.fin);
    EXPECT_EQ(punt, 0);
    bool puntos500 = false, puntos0 = false, aviso = false, final = false;
    for (const auto& e : b.timeline()) {
      if (!e.screen) continue;
      puntos500 |= row_text(*e.screen, 11, 52, 66) == "   PUNTOS: 500 ";
      puntos0 |= row_text(*e.screen, 11, 52, 63) == "   PUNTOS: 0";
      aviso |= row_text(*e.screen, 28, 57, 73) == "TUS PUNTOS SE HAN";
      final |= row_text(*e.screen, 20, 18, 56) == "TUS PUNTOS ACUMULADOS EN JUEGO FUERON:";
    }
    EXPECT_TRUE(puntos500) << "the second hand starts from 500";
    EXPECT_EQ(puntos0, caso.fin.has_value());
    EXPECT_EQ(aviso, caso.fin.has_value());
    EXPECT_FALSE(final) << "no final score screen with 0 points";
    EXPECT_EQ(b.exit_status(), caso.fin);
    EXPECT_EQ(nodos::vivos(), caso.fin ? 52u : 0u) << "only a deck built for a bet never taken";
  }
}
