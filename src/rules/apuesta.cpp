// SPDX-License-Identifier: MIT
// The points on the table, the bet of a hand, and the settlement with its fanfare and banner.
#include "rules/apuesta.h"

#include <cstdio>

#include "console/console.h"
#include "mesa/estado.h"
#include "mesa/mesa.h"
#include "screen/creditos.h"
#include "screen/puntosfinales.h"
#include "screen/rechazo.h"

namespace {

constexpr int kTonoMs = 100;
constexpr int kFanfarriaPC[] = {1800, 1600, 1400, 1200, 1000};
constexpr int kFanfarriaJ1[] = {1000, 1200, 1400, 1600, 1800};

constexpr int kCuadroMs = 200;
constexpr const char* kBorraCartel = "                ";  // 16 blanks, the longer banner's width

// Written where the bet prompt would go, in the hand menu's box.
void sinpuntos() {
  con::gotoxy(kColumnaSinPuntos, kFilaOpcion1);
  con::cprintf("TUS PUNTOS SE HAN");
  con::gotoxy(kColumnaSinPuntos, kFilaOpcion1 + 1);
  con::cprintf("    TERMINADO");
  con::gotoxy(kColumnaSinPuntos, kFilaOpcion1 + 3);
  con::cprintf(" SUERTE  PARA LA");
  con::gotoxy(kColumnaSinPuntos, kFilaOpcion1 + 4);
  con::cprintf("     PROXIMA     ");
  con::gotoxy(kColumnaSinPuntos, kFilaOpcion1 + 5);
  con::cprintf("     LOOOSER");
}

void fanfarria(const int (&tonos)[5]) {
  for (int hz : tonos) {
    con::sound(hz);
    con::delay(kTonoMs);
  }
  con::nosound();
}

// Three groups of banner, blanks, banner, blanks, banner: the banner stays 400 ms where two
// groups meet, and is left on the screen at the end. Plain output, so the banner takes the
// colours its cells already have.
void cartel(int x, int y, const char* texto) {
  for (int grupo = 0; grupo < 3; ++grupo) {
    for (int cuadro = 0; cuadro < 5; ++cuadro) {
      con::gotoxy(x, y);
      con::printf(cuadro % 2 == 0 ? texto : kBorraCartel);
      con::delay(kCuadroMs);
    }
  }
}

}  // namespace

void puntos() {
  con::textcolor(kBlanco);
  con::gotoxy(kColumnaPuntos, kFilaPuntos);
  con::cprintf("   PUNTOS: %d", punt);
}

std::int16_t apuesta() {
  for (;;) {
    con::textcolor(kBlanco);
    if (punt == 0) {
      sinpuntos();
      con::getch();
      creditos();
    }
    con::gotoxy(kColumnaApuesta, kFilaPreguntaApuesta);
    con::cprintf("CUANTO DESEAS APOSTAR:");
    con::gotoxy(kColumnaApuesta, kFilaOpcionesApuesta);
    con::cprintf("100:1    200:2    500:3");
    con::gotoxy(kColumnaRespuestaApuesta, kFilaPreguntaApuesta);
    // Only the first character of the typed line counts; an empty line gives '\n'.
    const int o = con::getchar();
    con::fflush(stdin);
    if (o == '1') return 100;
    if (o == '2' && punt >= 200) return 200;
    if (o == '3' && punt >= 500) return 500;

    con::gotoxy(kColumnaRespuestaApuesta, kFilaPreguntaApuesta);
    con::printf("    ");
    parpadeo(kColumnaRechazoApuesta, kFilaRechazoApuesta,
             o == '2' || o == '3' ? "  NO TE ALCANZA  " : "APUESTA NO VALIDA");
    // Once input has ended no answer can ever come: the game ends with the bet untaken.
    if (o == EOF) puntosfinales();
  }
}

void ganaPC() {
  punt -= apu;
  fanfarria(kFanfarriaPC);
  cartel(kColumnaCartel, kFilaCartelPC, "-> LA PC GANA!!!");
}

void ganaJ1() {
  punt += apu;
  fanfarria(kFanfarriaJ1);
  cartel(kColumnaCartel, kFilaCartelJ1, "-> TU GANAS!!!");
}
