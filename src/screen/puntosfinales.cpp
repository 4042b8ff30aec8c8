// SPDX-License-Identifier: MIT
// The final score screen: the points in the green box, a key, then the credits.
#include "screen/puntosfinales.h"

#include "console/console.h"
#include "mesa/estado.h"
#include "mesa/mesa.h"
#include "screen/creditos.h"
#include "screen/pantalla.h"

void puntosfinales() {
  con::clrscr();
  con::textbackground(kNegro);
  con::clrscr();
  markito();
  con::textcolor(kBlanco);
  con::gotoxy(kColumnaPuntosFinales, kFilaPuntosFinales);
  con::cprintf("TUS PUNTOS ACUMULADOS EN JUEGO FUERON: %d", punt);
  con::getch();
  con::textbackground(kNegro);
  con::clrscr();
  creditos();
}
