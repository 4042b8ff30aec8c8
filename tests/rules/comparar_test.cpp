// SPDX-License-Identifier: MIT
// Whole hands played by the controller on a chosen deck order: the deal's 21s, the PC drawing
// on ties, stands, both five-card rules, and the hand menu's answers.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "rules/comparar.h"
#include "support/console_fixture.h"
#include "support/pila_vigilada.h"

using testing_support::Carta;
using testing_support::events_of;
using testing_support::row_text;

namespace {

enum class Final { GanaPC, GanaJ1, Sale };

const char* nombre(Final r) {
  return r == Final::GanaPC ? "PC wins" : r == Final::GanaJ1 ? "player wins" : "game ends";
}

// Spare cards after the hand's own: a hand that draws more than it should shows it.
constexpr int kSobrantes = 3;

}  // namespace

class ManoTest : public DeckTableTest {
 protected:
  void preparar(con::HeadlessDevice& b) override {
    DeckTableTest::preparar(b);
    apu = 100;
  }

  // The deck in draw order: player, player, PC, PC, then the further cards as they are taken,
  // then the spares.
  void mazo(const std::vector<Carta>& cartas) {
    DeckTableTest::mazo(cartas);
    DeckTableTest::mazo(std::vector<Carta>(kSobrantes, Carta{13, 6}));
  }

  std::optional<int> jugar(const std::string& tecleado) {
    device.type(tecleado);
    return run([&] { comparar(nullptr, ls, valrand); });
  }

  bool menu_visto() { return row_text(screen(), 35, 55, 72) == "ELIGE UNA OPCION: "; }
};

TEST_F(ManoTest, HandsPlayedToTheirSettlement) {
  struct Caso {
    const char* nombre;
    std::vector<Carta> cartas;
    const char* tecleado;
    Final final;
    int suma_j1, suma_pc;  // the totals shown at the end
    bool menu;             // whether the hand menu was shown
  };
  const Caso casos[] = {
      {"PC dealt 21 wins before the player acts",
       {{10, 3}, {7, 5}, {1, 4}, {13, 6}}, "", Final::GanaPC, 17, 21, false},
      {"PC dealt 21 beats a player's 21",
       {{1, 3}, {13, 5}, {1, 4}, {12, 6}}, "", Final::GanaPC, 21, 21, false},
      {"player dealt 21: the PC draws on at 21 and goes over",
       {{1, 3}, {13, 5}, {10, 4}, {6, 6}, {5, 3}, {9, 5}}, "", Final::GanaJ1, 21, 30, false},
      {"player dealt 21: the PC's fifth card under 21 wins",
       {{1, 3}, {13, 5}, {2, 4}, {3, 6}, {2, 3}, {3, 5}, {4, 4}}, "", Final::GanaPC, 21, 14,
       false},
      {"player reaches 21 from the menu: the PC draws and goes over",
       {{10, 3}, {6, 5}, {10, 4}, {7, 6}, {5, 3}, {10, 5}}, "1\n", Final::GanaJ1, 21, 27, true},
      {"PC's fifth card exactly 21 does not stop it: a sixth card takes it over",
       {{1, 3}, {13, 5}, {2, 4}, {2, 6}, {3, 3}, {4, 5}, {10, 4}, {5, 6}}, "", Final::GanaJ1,
       21, 26, false},
      {"stand on a tie: the PC draws and gets ahead",
       {{10, 3}, {7, 5}, {9, 4}, {8, 6}, {2, 3}}, "2\n", Final::GanaPC, 17, 19, true},
      {"stand on a tie: the PC draws and goes over",
       {{10, 3}, {7, 5}, {9, 4}, {8, 6}, {10, 3}}, "2\n", Final::GanaJ1, 17, 27, true},
      {"stand behind the PC: no card, the PC wins",
       {{10, 3}, {6, 5}, {10, 4}, {8, 6}}, "2\n", Final::GanaPC, 16, 18, true},
      {"stand ahead: the PC goes over",
       {{10, 3}, {8, 5}, {10, 4}, {6, 6}, {9, 3}}, "2\n", Final::GanaJ1, 18, 25, true},
      {"stand ahead: the PC draws until ahead",
       {{10, 3}, {8, 5}, {10, 4}, {2, 6}, {3, 3}, {4, 5}}, "2\n", Final::GanaPC, 18, 19, true},
      {"player takes a card over 21",
       {{10, 3}, {6, 5}, {10, 4}, {7, 6}, {9, 3}}, "1\n", Final::GanaPC, 25, 17, true},
      {"five cards 19 against 12: a PC 9 makes 21",
       {{2, 3}, {3, 5}, {10, 4}, {2, 6}, {4, 3}, {5, 5}, {5, 4}, {9, 6}}, "1\n1\n1\n",
       Final::GanaPC, 19, 21, true},
      {"five cards 19 against 12: a PC 8 stops at 20",
       {{2, 3}, {3, 5}, {10, 4}, {2, 6}, {4, 3}, {5, 5}, {5, 4}, {8, 6}}, "1\n1\n1\n",
       Final::GanaJ1, 19, 20, true},
      {"five cards ahead: the PC's own five cards under 21 win",
       {{2, 3}, {3, 5}, {2, 4}, {2, 6}, {2, 3}, {2, 5}, {2, 4}, {3, 6}, {2, 3}, {2, 5}},
       "1\n1\n1\n", Final::GanaPC, 11, 11, true},
      {"PC's five-card rule wins behind a player standing on 20",
       {{10, 3}, {13, 5}, {2, 4}, {3, 6}, {2, 3}, {3, 5}, {4, 4}}, "2\n", Final::GanaPC, 20, 14,
       true},
      {"five cards behind the PC: menu again; after a sixth card the rule is gone",
       {{2, 3}, {2, 5}, {10, 4}, {4, 6}, {2, 4}, {3, 6}, {3, 3}, {6, 5}, {5, 4}},
       "1\n1\n1\n1\n2\n", Final::GanaPC, 18, 19, true},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    con::HeadlessDevice& b = consola_nueva();
    mazo(caso.cartas);
    b.type(caso.tecleado);

    EXPECT_EQ(run([&] { comparar(nullptr, ls, valrand); }), std::nullopt) << "comparar returns";
    EXPECT_EQ(punt, caso.final == Final::GanaPC ? 900 : 1100) << nombre(caso.final);
    EXPECT_EQ(row_text(screen(), 12, 30, 47), "Suma de cartas: " + std::to_string(caso.suma_j1));
    EXPECT_EQ(row_text(screen(), 27, 30, 47), "Suma de cartas: " + std::to_string(caso.suma_pc));
    if (caso.final == Final::GanaPC)
      EXPECT_EQ(row_text(screen(), 31, 30, 45), "-> LA PC GANA!!!");
    else
      EXPECT_EQ(row_text(screen(), 16, 30, 43), "-> TU GANAS!!!");
    EXPECT_EQ(row_text(screen(), 35, 55, 72) == "ELIGE UNA OPCION: ", caso.menu) << "menu shown";
    EXPECT_EQ(b.keys_left(), 0u) << "every answer was read";
    EXPECT_EQ(valrand, kSobrantes) << "exactly the hand's cards were drawn";
    EXPECT_EQ(nodos::vivos(), static_cast<std::size_t>(valrand)) << "every drawn node released";
    // Exactly one fanfare, and the per-hand state reset for the next hand.
    EXPECT_EQ(events_of(b, con::Event::Kind::Silence).size(), 1u);
    EXPECT_EQ(evitar, 0);
    EXPECT_EQ(nootra, 0);
    EXPECT_EQ(sumaJ1, 0);
    EXPECT_EQ(sumaPC, 0);
    EXPECT_EQ(c5c, 2);
    EXPECT_EQ(c5c2, 2);
    EXPECT_EQ(c, 11);
    EXPECT_EQ(c2, 11);
    libera(ls);
  }
}

TEST_F(ManoTest, HandMenuReadsOnlyTheFirstCharacterOfTheLine) {
  struct Caso {
    const char* tecleado;
    Final final;
    int suma_j1;   // the player's total shown at the end: 12 dealt, 15 with the further 3
    int rechazos;  // blinking "OPCION NO VALIDA" shown this many times (of three blinks)
  };
  const Caso casos[] = {
      {"12\n", Final::Sale, 15, 1},   // a card, the '2' discarded; input then ends
      {"21\n", Final::GanaPC, 12, 0},  // a stand, the '1' discarded
      {" 1\n2\n", Final::GanaPC, 12, 1},
      {"\n2\n", Final::GanaPC, 12, 1},
      {"x\n9\n2\n", Final::GanaPC, 12, 2},
      {"", Final::Sale, 12, 1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(testing::PrintToString(std::string(caso.tecleado)));
    con::HeadlessDevice& b = consola_nueva();
    mazo({{10, 3}, {2, 5}, {10, 4}, {7, 6}, {3, 3}});
    b.type(caso.tecleado);

    const auto status = run([&] { comparar(nullptr, ls, valrand); });
    if (caso.final == Final::Sale) {
      // Input ended at the menu: rejected once, then the final score and the credits.
      EXPECT_EQ(status, 0);
      EXPECT_EQ(punt, 1000) << "the hand is not settled";
    } else {
      EXPECT_EQ(status, std::nullopt);
      EXPECT_EQ(punt, 900);
    }
    // The rejections: three blinks each, 500 ms written and 500 ms erased, before anything
    // else is paused. Snapshots are taken before the game ends, so read them from the timeline.
    std::vector<const con::Event*> parpadeos;
    const con::Grid* mano = nullptr;
    for (const auto& e : b.timeline()) {
      if (e.kind == con::Event::Kind::Delay && e.value == 500) parpadeos.push_back(&e);
      if (e.kind == con::Event::Kind::KeyWait && e.screen) mano = e.screen.get();
    }
    ASSERT_EQ(parpadeos.size(), static_cast<std::size_t>(6 * caso.rechazos));
    for (std::size_t i = 0; i < parpadeos.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(row_text(*parpadeos[i]->screen, 37, 55, 70),
                i % 2 == 0 ? "OPCION NO VALIDA" : std::string(16, ' '));
      EXPECT_EQ(parpadeos[i]->screen->at(58, 37).attr, 0x2F);
    }
    ASSERT_NE(mano, nullptr);
    EXPECT_EQ(row_text(*mano, 12, 30, 47), "Suma de cartas: " + std::to_string(caso.suma_j1));
  }
}

TEST_F(ManoTest, HandMenuTextsInWhiteOnGreen) {
  mazo({{10, 3}, {2, 5}, {10, 4}, {7, 6}});
  ASSERT_EQ(jugar("2\n"), std::nullopt);
  const auto waits = events_of(device, con::Event::Kind::KeyWait);
  ASSERT_FALSE(waits.empty());
  const con::Grid& g = *waits[0]->screen;
  EXPECT_EQ(row_text(g, 28, 55, 69), "PEDIR OTRA   :1");
  EXPECT_EQ(row_text(g, 30, 55, 69), "ASI ME QUEDO :2");
  EXPECT_EQ(row_text(g, 32, 55, 69), "SALIR        :3");
  EXPECT_EQ(row_text(g, 35, 55, 72), "ELIGE UNA OPCION: ");
  for (int y : {28, 30, 32, 35}) EXPECT_EQ(g.at(56, y).attr, 0x2F) << "row " << y;
  // The answer is read right after the prompt, and the menu stays after the hand.
  EXPECT_EQ(g.cursor_x(), 73);
  EXPECT_EQ(g.cursor_y(), 35);
  EXPECT_TRUE(menu_visto());
  EXPECT_EQ(row_text(screen(), 32, 55, 69), "SALIR        :3");
}

TEST_F(ManoTest, QuitShowsThePointsBeforeTheHandAndEndsTheGame) {
  punt = 1300;
  apu = 500;
  mazo({{10, 3}, {2, 5}, {10, 4}, {7, 6}, {3, 3}});
  EXPECT_EQ(jugar("1\n3\nk"), 0);
  EXPECT_EQ(punt, 1300) << "the bet is neither won nor lost";
  EXPECT_TRUE(events_of(device, con::Event::Kind::Tone).empty()) << "no settlement";
  const con::Event* puntuacion = nullptr;
  for (const auto& e : device.timeline())
    if (e.kind == con::Event::Kind::KeyWait && e.value == 'k') puntuacion = &e;
  ASSERT_NE(puntuacion, nullptr) << "the final score screen waits for a key";
  EXPECT_EQ(row_text(*puntuacion->screen, 20, 18, 60),
            "TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 1300");
  EXPECT_EQ(device.exit_status(), 0);
  EXPECT_EQ(nodos::vivos(), static_cast<std::size_t>(valrand))
      << "the card taken before quitting was released";
}

TEST_F(ManoTest, ManyInvalidAnswersRunInOnePassLoop) {
  // Every answer is read from the same depth of the stack: the menu is asked again by the
  // loop, not by a call of comparar within itself.
  testing_support::PilaVigilada pila(device);
  con::attach(pila);
  limpiar_mesa();
  device.keep_snapshots(false);
  mazo({{10, 3}, {2, 5}, {10, 4}, {7, 6}});
  std::string tecleado;
  for (int i = 0; i < 20000; ++i) tecleado += "x\n";
  EXPECT_EQ(jugar(tecleado + "2\n"), std::nullopt);
  EXPECT_EQ(punt, 900);
  EXPECT_EQ(device.keys_left(), 0u);
  EXPECT_EQ(pila.lecturas(), 2u * 20000 + 2);
  EXPECT_LT(pila.crecimiento(), 1024u) << "the stack grew with the answers";
  std::size_t parpadeos = 0;
  for (const auto* d : events_of(device, con::Event::Kind::Delay)) parpadeos += d->value == 500;
  EXPECT_EQ(parpadeos, 6u * 20000) << "three blinks for every answer";
}
