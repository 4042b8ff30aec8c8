// SPDX-License-Identifier: MIT
// The hand controller: the deal, the decision pass after every change, the PC's drawing with
// its five-card rule, and the hand menu.
#include "rules/comparar.h"

#include <cstdio>

#include "console/console.h"
#include "mesa/estado.h"
#include "mesa/mesa.h"
#include "rules/apuesta.h"
#include "rules/sumas.h"
#include "screen/cartas.h"
#include "screen/puntosfinales.h"
#include "screen/rechazo.h"

namespace {

void ganaPCyreinicia() {
  ganaPC();
  reiniciovar();
}

void ganaJ1yreinicia() {
  ganaJ1();
  reiniciovar();
}

void robaJ1(NODO*& aver, NODO*& ls, std::int16_t& valrand) {
  c5c += 1;
  aver = retirar(ls, valrand);
  anunciacartaJ1(aver);
  pedirotraJ1();
  ssumaJ1(aver);
  impfigvalJ1(aver);
  delete aver;
}

// One PC card. True when it gave the PC exactly five cards under 21: the PC has then won,
// whatever the player holds, and the hand is settled.
bool robaPC(NODO*& aver, NODO*& ls, std::int16_t& valrand) {
  c5c2 += 1;
  aver = retirar(ls, valrand);
  anunciacartaPC(aver);
  pedirotraPC();
  ssumaPC(aver);
  impfigvalPC(aver);
  delete aver;
  if (c5c2 == 5 && sumaPC < 21) {
    ganaPCyreinicia();
    return true;
  }
  return false;
}

// The PC draws while it is not ahead, so it draws on a tie and stops only ahead or over 21.
// True when its five-card rule settled the hand on the way.
bool ciclopc(NODO*& aver, NODO*& ls, std::int16_t& valrand) {
  while (sumaPC <= sumaJ1)
    if (robaPC(aver, ls, valrand)) return true;
  return false;
}

void menu() {
  con::textcolor(kBlanco);
  con::gotoxy(kColumnaMenu, kFilaOpcion1);
  con::cprintf("PEDIR OTRA   :1");
  con::gotoxy(kColumnaMenu, kFilaOpcion2);
  con::cprintf("ASI ME QUEDO :2");
  con::gotoxy(kColumnaMenu, kFilaOpcion3);
  con::cprintf("SALIR        :3");
  con::gotoxy(kColumnaMenu, kFilaElige);
  con::cprintf("ELIGE UNA OPCION: ");
}

}  // namespace

void comparar(NODO* aver, NODO*& ls, std::int16_t& valrand) {
  // One decision pass per turn of the loop; the tests are made in this order and the first
  // that applies decides.
  for (;;) {
    if (evitar == 0) {
      imprimirdosprimeras(ls, valrand);
      evitar = 1;
    }

    // Exactly five cards under 21 and ahead: the player wins unless the PC makes exactly 21
    // or five cards of its own under 21.
    if (c5c == 5 && sumaJ1 < 21 && sumaJ1 > sumaPC) {
      nootra = 1;
      if (ciclopc(aver, ls, valrand)) return;
      if (sumaPC == 21)
        ganaPCyreinicia();
      else
        ganaJ1yreinicia();
      return;
    }

    if (sumaJ1 > 21) {
      ganaPCyreinicia();
      return;
    }

    if (sumaPC > 21) {
      ganaJ1yreinicia();
      return;
    }

    // A player's 21 does not win at once: the PC draws on at 21 too, so only going over
    // ends its loop, unless its five-card rule wins first.
    if (sumaJ1 == 21 && sumaPC < 21) {
      nootra = 1;
      if (ciclopc(aver, ls, valrand)) return;
      ganaJ1yreinicia();
      return;
    }

    // A PC dealt 21 wins before the player acts, also against a player's 21.
    if (sumaPC == 21 && nootra == 0) {
      ganaPCyreinicia();
      return;
    }

    // Only after a stand: the PC's loop left it ahead, and not over 21 (tested above).
    if (nootra == 1) {
      ganaPCyreinicia();
      return;
    }

    menu();
    // Only the first character of the typed line counts; an empty line gives '\n'.
    const int letra = con::getchar();
    con::fflush(stdin);
    if (letra == '1') {
      robaJ1(aver, ls, valrand);
    } else if (letra == '2') {
      nootra = 1;
      if (ciclopc(aver, ls, valrand)) return;
    } else if (letra == '3') {
      puntosfinales();  // the hand is left unsettled; the program ends there
    } else {
      parpadeo(kColumnaMenu, kFilaRechazoMenu, "OPCION NO VALIDA");
      // Once input has ended no answer can ever come: end the game as the quit option does.
      if (letra == EOF) puntosfinales();
    }
  }
}
