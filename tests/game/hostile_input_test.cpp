// SPDX-License-Identifier: MIT
// Hostile input at every question of the game, each followed by the end of input: a line of
// 10,000 characters, control bytes, arrow and function keys, bytes above 127 and broken UTF-8,
// Ctrl-D and Ctrl-Z, a closed input. Each gets the answer of the question it reaches and
// nothing else, and the game ends through the credits with status 0, its state whole.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/checked_game.h"
#include "support/console_fixture.h"

using testing_support::row_text;

namespace {

// With the calendar clock at second 0 every draw takes the head of the deck: the player gets
// the ace and the 2 of hearts (13), the PC the 3 and the 4 (7); standing, the PC draws the 5
// and the 6 and wins with 18.
enum class Pregunta { Carga, Inicio, Apuesta, Mano, OtraVez, PuntosFinales, Creditos, SinPuntos };

struct Lugar {
  const char* nombre;
  Pregunta pregunta;
  const char* hasta;  // the keys that lead there
};

const Lugar kLugares[] = {
    {"the loading screen's key wait", Pregunta::Carga, ""},
    {"the start menu", Pregunta::Inicio, "k"},
    {"the bet prompt", Pregunta::Apuesta, "k1\n"},
    {"the hand menu", Pregunta::Mano, "k1\n1\n"},
    {"the play-again menu", Pregunta::OtraVez, "k1\n1\n2\n"},
    {"the final score's key wait", Pregunta::PuntosFinales, "k1\n1\n2\n2\n"},
    {"the credits' key wait", Pregunta::Creditos, "k1\n1\n2\n2\nk"},
    // Two lost bets of 500, then one more hand: no points left.
    {"the no-points notice's key wait", Pregunta::SinPuntos, "k1\n3\n2\n1\n3\n2\n1\n"},
};

struct Hostil {
  const char* nombre;
  int especiales;     // arrow or function key presses before the bytes
  std::string bytes;
  int respuestas;     // answers the start menu takes from it, each rejected
  int tras_la_primera;  // the same once a key wait has taken its first key
  int lineas;         // lines it gives a first-character question before input ends
};

std::string controles() {
  std::string s;
  for (int b = 0; b < 0x20; ++b)
    if (b != '\t' && b != '\n' && b != '\r' && b != '\b' && b != 0x04 && b != 0x1A)
      s += static_cast<char>(b);
  return s;
}

const Hostil kHostiles[] = {
    {"a line of 10,000 characters", 0, std::string(10000, 'x') + "\n", 127, 127, 1},
    {"NUL and control bytes, then DEL", 0, controles() + "\x7f\n", 1, 1, 1},
    {"arrow and function keys", 8, "\n", 0, 0, 1},
    {"bytes above 127 and broken UTF-8", 0,
     "\xC3\x28\xA0\xA1\xE2\x82\xF0\x28\x8C\xBC\xFF\xFE\x80\n", 13, 12, 1},
    {"Ctrl-D, then more keys", 0, "\x04x\n", 0, 1, 0},
    {"Ctrl-Z, then more keys", 0, "\x1Ax\n", 0, 1, 0},
    {"Ctrl-D after a character", 0, "x\x04", 1, 0, 1},
    {"a closed input", 0, "", 0, 0, 0},
};

// What the screens showed: each rejection as it was shown, and how the credits began.
struct Visto {
  int inicio = 0;    // "OPCION NO VALIDA" of the start menu, 900 ms each
  int apuesta = 0;   // blinks of "APUESTA NO VALIDA", three a rejection
  int alcanza = 0;   // blinks of "  NO TE ALCANZA  "
  int mano = 0;      // blinks of the hand menu's "OPCION NO VALIDA"
  int otravez = 0;   // "OPCION NO VALIDA" of the play-again menu, 900 ms
  bool creditos = false;
  bool creditos_sobre_la_mesa = false;  // drawn over the table screen, not a cleared one

  void ver(const con::Grid& g, int ms) {
    if (ms == 900 && row_text(g, 29, 31, 46) == "OPCION NO VALIDA") ++inicio;
    if (ms == 900 && row_text(g, 37, 55, 70) == "OPCION NO VALIDA") ++otravez;
    if (ms == 500 && row_text(g, 37, 55, 70) == "OPCION NO VALIDA") ++mano;
    if (ms == 500 && row_text(g, 21, 57, 73) == "APUESTA NO VALIDA") ++apuesta;
    if (ms == 500 && row_text(g, 21, 57, 73) == "  NO TE ALCANZA  ") ++alcanza;
    // The first falling line of the credits.
    if (!creditos && ms == 100 && row_text(g, 18, 34, 49) == "P R O Y E C T O ") {
      creditos = true;
      creditos_sobre_la_mesa = g.at(1, 1).ch == 0xC9;
    }
  }
};

Visto esperado(Pregunta p, const Hostil& h) {
  Visto v;
  v.creditos = true;
  switch (p) {
    case Pregunta::Carga: v.inicio = h.tras_la_primera; break;
    case Pregunta::Inicio: v.inicio = h.respuestas; break;
    // A rejection for every line, and one more when input ends; then the final score.
    case Pregunta::Apuesta: v.apuesta = 3 * (h.lineas + 1); break;
    case Pregunta::Mano: v.mano = 3 * (h.lineas + 1); break;
    case Pregunta::OtraVez: v.otravez = 1; break;
    case Pregunta::PuntosFinales:
    case Pregunta::Creditos: break;
    case Pregunta::SinPuntos: v.creditos_sobre_la_mesa = true; break;
  }
  return v;
}

class HostileInputTest : public ConsoleTest {};

TEST_F(HostileInputTest, EveryQuestionGivesItsOwnAnswerAndTheGameEnds) {
  for (const Lugar& lugar : kLugares) {
    for (const Hostil& hostil : kHostiles) {
      SCOPED_TRACE(std::string(hostil.nombre) + " at " + lugar.nombre);
      con::HeadlessDevice headless;
      headless.keep_snapshots(false);
      headless.type(lugar.hasta);
      for (int i = 0; i < hostil.especiales; ++i) headless.press_special();
      headless.type(hostil.bytes);

      checked::CheckedDevice::Opciones opciones;
      opciones.keep_timeline = false;
      checked::CheckedDevice device(headless, opciones);
      Visto visto;
      device.observar([&](const con::Grid& g, int ms) { visto.ver(g, ms); });

      const checked::Final fin = checked::jugar(device);
      EXPECT_FALSE(fin.atascado);
      EXPECT_EQ(fin.status, 0);
      for (const auto& falta : device.faults()) ADD_FAILURE() << falta;

      const Visto quiero = esperado(lugar.pregunta, hostil);
      EXPECT_EQ(visto.inicio, quiero.inicio) << "start menu rejections";
      EXPECT_EQ(visto.apuesta, quiero.apuesta) << "blinks of APUESTA NO VALIDA";
      EXPECT_EQ(visto.alcanza, quiero.alcanza) << "blinks of NO TE ALCANZA";
      EXPECT_EQ(visto.mano, quiero.mano) << "blinks of the hand menu's OPCION NO VALIDA";
      EXPECT_EQ(visto.otravez, quiero.otravez) << "play-again rejections";
      EXPECT_TRUE(visto.creditos) << "the game ends through the credits";
      EXPECT_EQ(visto.creditos_sobre_la_mesa, quiero.creditos_sobre_la_mesa)
          << "the credits come over the table only when the points ran out";
    }
  }
}

}  // namespace
