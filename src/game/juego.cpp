// SPDX-License-Identifier: MIT
// The game from the loading screen to its end: start menu, hands, play-again menu.
#include "game/juego.h"

#include "console/console.h"
#include "deck/nodo.h"
#include "mesa/estado.h"
#include "mesa/mesa.h"
#include "rules/apuesta.h"
#include "rules/comparar.h"
#include "screen/cargando.h"
#include "screen/creditos.h"
#include "screen/pantalla.h"
#include "screen/puntosfinales.h"
#include "screen/rechazo.h"

namespace {

constexpr int kCartas = 52;

// The play-again menu, written over the hand menu; any answer but 1 ends the game.
std::int16_t otravez() {
  con::textcolor(kBlanco);
  con::gotoxy(kColumnaMenu, kFilaOpcion1);
  con::cprintf("OTRA VEZ     :1");
  con::gotoxy(kColumnaMenu, kFilaOpcion2);
  con::cprintf("YA NO        :2");
  con::gotoxy(kColumnaMenu, kFilaOpcion3);
  con::cprintf("               ");
  con::gotoxy(kColumnaMenu, kFilaElige);
  con::cprintf("ELIGE UNA OPCION: ");
  std::int16_t opc = 0;
  con::cin >> opc;
  if (con::cin.fail() || (opc != 1 && opc != 2)) {
    opcion_no_valida(kColumnaMenu, kFilaRechazoMenu);
    opc = 0;
  }
  return opc;
}

}  // namespace

std::int16_t pregunta() {
  for (;;) {
    con::textcolor(kBlanco);
    con::gotoxy(kColumnaInicio, kFilaOpcionesInicio);
    con::cprintf("    JUGAR:1                SALIR:2");
    con::gotoxy(kColumnaInicio, kFilaEligeInicio);
    con::cprintf("            ELIGE OPCION:");
    char opc = 0;
    con::cin >> opc;
    // With input over no answer can ever come: leave as with "2".
    if (con::cin.fail() || opc == '2') {
      con::textbackground(kNegro);
      con::clrscr();
      creditos();
    }
    if (opc == '1') return 1;
    opcion_no_valida(kColumnaRechazoInicio, kFilaRechazoInicio);
  }
}

void juego() {
  con::clrscr();
  cargando();
  inicio();
  std::int16_t opc = pregunta();
  while (opc == 1) {
    std::int16_t valor = 1;
    std::int16_t figura = 3;
    std::int16_t valrand = kCartas;
    NODO* aver = nullptr;
    NODO* ls = nullptr;
    for (std::int16_t i = 0; i < kCartas; ++i) {
      NODO* ele = crea(valor, figura);
      insfin(ls, ele);
    }
    pantalla();
    puntos();
    apu = apuesta();
    comparar(aver, ls, valrand);
    opc = otravez();
    libera(ls);
  }
  if (punt != 0) puntosfinales();
}
