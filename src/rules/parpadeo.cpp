// The blinking rejection of a menu answer: written, erased, three times over.
#include "rules/parpadeo.h"

#include <cstring>
#include <string>

#include "screen/console/console.h"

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
