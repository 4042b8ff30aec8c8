// SPDX-License-Identifier: MIT
// The rejection of a menu answer: shown in the colour in force, then erased.
#include "screen/rechazo.h"

#include <cstring>
#include <string>

#include "console/console.h"

void parpadeo(int x, int y, const char* mensaje) {
  // The message comes in the colour in force; the blanks keep it, so the cells stay as drawn.
  const std::string blancos(std::strlen(mensaje), ' ');
  for (int vez = 0; vez < 3; ++vez) {
    con::gotoxy(x, y);
    con::cprintf(mensaje);
    con::delay(500);
    con::gotoxy(x, y);
    con::printf(blancos.c_str());
    con::delay(500);
  }
}

void opcion_no_valida(int x, int y) {
  con::gotoxy(x, y);
  con::cprintf("OPCION NO VALIDA");
  con::delay(900);
  con::gotoxy(x, y);
  con::cprintf("                ");
}
