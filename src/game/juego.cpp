// The game from the loading screen to its end: start menu, hands, play-again menu, final score.
#include "game/juego.h"

#include "deck/nodo.h"
#include "game/estado.h"
#include "rules/apuesta.h"
#include "rules/comparar.h"
#include "screen/cargando.h"
#include "screen/console/console.h"
#include "screen/creditos.h"
#include "screen/pantalla.h"

namespace {

constexpr int kCartas = 52;

void opcion_no_valida(int x, int y) {
  con::gotoxy(x, y);
  con::cprintf("OPCION NO VALIDA");
  con::delay(900);
  con::gotoxy(x, y);
  con::cprintf("                ");
}

// The play-again menu, written over the hand menu; any answer but 1 ends the game.
std::int16_t otravez() {
  con::textcolor(15);
  con::gotoxy(55, 28);
  con::cprintf("OTRA VEZ     :1");
  con::gotoxy(55, 30);
  con::cprintf("YA NO        :2");
  con::gotoxy(55, 32);
  con::cprintf("               ");
  con::gotoxy(55, 35);
  con::cprintf("ELIGE UNA OPCION: ");
  std::int16_t opc = 0;
  con::cin >> opc;
  if (con::cin.fail() || (opc != 1 && opc != 2)) {
    opcion_no_valida(55, 37);
    opc = 0;
  }
  return opc;
}

}  // namespace

std::int16_t pregunta() {
  for (;;) {
    con::textcolor(15);
    con::gotoxy(20, 25);
    con::cprintf("    JUGAR:1                SALIR:2");
    con::gotoxy(20, 27);
    con::cprintf("            ELIGE OPCION:");
    char opc = 0;
    con::cin >> opc;
    // With input over no answer can ever come: leave as with "2".
    if (con::cin.fail() || opc == '2') {
      con::textbackground(0);
      con::clrscr();
      creditos();
    }
    if (opc == '1') return 1;
    opcion_no_valida(31, 29);
  }
}

void puntosfinales() {
  con::clrscr();
  con::textbackground(0);
  con::clrscr();
  markito();
  con::textcolor(15);
  con::gotoxy(18, 20);
  con::cprintf("TUS PUNTOS ACUMULADOS EN JUEGO FUERON: %d", punt);
  con::getch();
  con::textbackground(0);
  con::clrscr();
  creditos();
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
