// SPDX-License-Identifier: MIT
// The game as a player hears it in the line edition: every card named as it is dealt, to its
// side; whole games line by line, each prompt heard before the game waits for its answer,
// nothing that only decorates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/juego.h"
#include "screen/cartas.h"
#include "console/transcript.h"
#include "support/console_fixture.h"
#include "support/listener.h"
#include "support/scripted_game.h"

namespace {

using Lines = std::vector<std::string>;
constexpr std::int64_t kSegundo = 946684800;  // 2000-01-01 00:00:00 UTC: the deal below

class CartasDichasTest : public DeckTableTest {};

TEST_F(CartasDichasTest, EachCardByRankAndSuitInWords) {
  // Suits run from 3 to 6: hearts, diamonds, clubs, spades. Ranks 1, 11, 12 and 13 are spoken as
  // As, J, Q and K. The literal for clubs is split after \x82 because the b that follows is a
  // hexadecimal digit and would be read as part of the escape.
  const struct {
    testing_support::Carta carta;
    bool jugador;
    std::string dicho;
  } casos[] = {
      {{1, 3}, true, "Tu carta: As de corazones"},
      {{2, 4}, true, "Tu carta: 2 de diamantes"},
      {{10, 5}, true, "Tu carta: 10 de tr\x82" "boles"},
      {{11, 6}, true, "Tu carta: J de picas"},
      {{12, 3}, false, "Carta de la PC: Q de corazones"},
      {{13, 4}, false, "Carta de la PC: K de diamantes"},
      {{7, 4}, false, "Carta de la PC: 7 de diamantes"},
      {{1, 6}, false, "Carta de la PC: As de picas"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dicho);
    consola_nueva();
    // The card stands alone on the stack with a null last member, so the announcement has to work
    // from rank and suit without a deck around it.
    NODO carta{c.carta.first, c.carta.second, nullptr};
    if (c.jugador)
      anunciacartaJ1(&carta);
    else
      anunciacartaPC(&carta);
    // Comparing the whole list also fails on an extra line, not just on a wrong one.
    EXPECT_EQ(con::transcript().take(), Lines{c.dicho});
  }
}

TEST_F(CartasDichasTest, TheDealSaysEachCardBeforeItsTotalAndDrawsNothingElse) {
  // The cards are dealt in the order listed, two to the player and then two to the PC. The ace
  // counts 11 here, taking 10 to 21; the king counts 10, and the 5 brings the PC to 15.
  mazo({{10, 4}, {1, 6}, {13, 5}, {5, 3}});
  imprimirdosprimeras(ls, valrand);
  EXPECT_EQ(con::transcript().take(),
            (Lines{"TU JUEGO", "Tu carta: 10 de diamantes", "Suma de cartas: 10",
                   "Tu carta: As de picas", "Suma de cartas: 21", "JUEGO PC",
                   "Carta de la PC: K de tr\x82" "boles", "Suma de cartas: 10",
                   "Carta de la PC: 5 de corazones", "Suma de cartas: 15"}));
}

// The same lines before and after the deal in every game at this second.
const Lines kInicio = {
    "CARGANDO JUEGO", "100% COMPLETADO", "JUEGO  CARGADO",
    "PRESIONE CUALQUIER TECLA PARA COMENZAR...", "BLACK JACK", "JUGAR:1                SALIR:2",
    "ELIGE OPCION:"};
const Lines kApuesta = {"CUANTO DESEAS APOSTAR:", "100:1    200:2    500:3"};
const Lines kReparto = {
    "TU JUEGO", "Tu carta: Q de picas", "Suma de cartas: 10", "Tu carta: 8 de tr\x82" "boles",
    "Suma de cartas: 18", "JUEGO PC", "Carta de la PC: 7 de tr\x82" "boles", "Suma de cartas: 7",
    "Carta de la PC: J de picas", "Suma de cartas: 17"};
const Lines kMenu = {"PEDIR OTRA   :1", "ASI ME QUEDO :2", "SALIR        :3", "ELIGE UNA OPCION:"};
const Lines kOtraVez = {"OTRA VEZ     :1", "YA NO        :2", "ELIGE UNA OPCION:"};
// The final score waits for a key with nothing that says so: the cue does.
const Lines kPuntosFinales1500 = {"TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 1500", "Pulsa Enter para seguir."};
const Lines kPuntosFinales900 = {"TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 900", "Pulsa Enter para seguir."};
// The credits and the farewell each say first how long they run.
const Lines kCreditos = {
    "Los cr\x82" "ditos duran 12 segundos.",
    "E S T R U C T U R A S  D E  D A T O S  I",
    "I N G.  E N  S I S T E M A S  C O M P U T A C I O N A L E S",
    "VALTORA, VTRA.,27 DE MAYO DEL 2004", "P R O Y E C T O", "PROFR:FLORIBET QUIRAL SOLBERA",
    ">INTEGRANTES DEL EQUIPO<", "OLMIR BASTERIOS VIRELA...", "TOLBRECHE MAURENT SEVO...",
    "VELUSKA POLDRISO TEVORIN.", "HASTA LA PROXIMA!!!", "PRESIONE CUALQUIER TECLA PARA SALIR...",
    "La despedida dura 30 segundos."};

// Repeated parts are kept, since a prompt that is shown again must be heard again.
Lines juntas(std::initializer_list<Lines> partes) {
  Lines todas;
  for (const Lines& p : partes) todas.insert(todas.end(), p.begin(), p.end());
  return todas;
}

class PartidaDichaTest : public ConsoleTest {};

TEST_F(PartidaDichaTest, WholeGamesLineByLineWithEachPromptBeforeItsAnswer) {
  const Lines opcion_no_valida = {"OPCION NO VALIDA"};
  const Lines menu_inicio = {kInicio.end() - 2, kInicio.end()};
  const struct {
    const char* nombre;
    const char* teclas;
    Lines oido;
    // The line heard last before each read of the game (the loading key's, the start menu's,
    // and so on), in order.
    Lines antes_de_leer;
  } casos[] = {
      {"bet 500, stand, the PC goes over 21: 1500 points",
       "k1\n3\n2\n2\nxy",
       juntas({kInicio, {"BLACK JACK", "PUNTOS: 1000"}, kApuesta, kReparto, kMenu,
               {"Carta de la PC: 5 de tr\x82" "boles", "Suma de cartas: 22", "-> TU GANAS!!!"},
               kOtraVez, kPuntosFinales1500, kCreditos}),
       {"PRESIONE CUALQUIER TECLA PARA COMENZAR...", "ELIGE OPCION:", "100:1    200:2    500:3",
        "ELIGE UNA OPCION:", "ELIGE UNA OPCION:", "Pulsa Enter para seguir.",
        "PRESIONE CUALQUIER TECLA PARA SALIR..."}},
      {"every rejection heard each time, a card taken: 23 loses, then no valid answer: 900",
       "kabc\n1\nx\n1\n9\n1\nx\nxy",
       juntas({kInicio, opcion_no_valida, menu_inicio, opcion_no_valida, menu_inicio,
               opcion_no_valida, menu_inicio, {"BLACK JACK", "PUNTOS: 1000"}, kApuesta,
               {"APUESTA NO VALIDA"}, kApuesta, kReparto, kMenu, opcion_no_valida, kMenu,
               {"Tu carta: 5 de tr\x82" "boles", "Suma de cartas: 23", "-> LA PC GANA!!!"},
               kOtraVez, opcion_no_valida, kPuntosFinales900, kCreditos}),
       {"PRESIONE CUALQUIER TECLA PARA COMENZAR...", "ELIGE OPCION:", "ELIGE OPCION:",
        "100:1    200:2    500:3", "100:1    200:2    500:3", "ELIGE UNA OPCION:",
        "ELIGE UNA OPCION:", "ELIGE UNA OPCION:", "Pulsa Enter para seguir.",
        "PRESIONE CUALQUIER TECLA PARA SALIR..."}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    con::HeadlessDevice& consola = consola_nueva();
    consola.set_calendar_second(kSegundo);
    consola.type(c.teclas);
    testing_support::Listener oyente(consola);
    testing_support::play_scripted(oyente);
    EXPECT_EQ(oyente.lines, c.oido);

    // The first read of each answer: the reads of one typed line follow one another with
    // nothing heard in between.
    Lines antes;
    for (std::size_t i = 0; i < oyente.heard_at_read.size(); ++i) {
      const std::size_t n = oyente.heard_at_read[i];
      if (i > 0 && n == oyente.heard_at_read[i - 1]) continue;
      ASSERT_GT(n, 0u);
      antes.push_back(oyente.lines[n - 1]);
    }
    EXPECT_EQ(antes, c.antes_de_leer);
  }
}

}  // namespace
