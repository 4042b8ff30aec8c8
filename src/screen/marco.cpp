// SPDX-License-Identifier: MIT
// The full-width double-line frame shared by the game's backdrops.
#include "screen/marco.h"

#include "console/console.h"
#include "mesa/mesa.h"

std::string dobles(std::int16_t n) { return std::string(static_cast<std::size_t>(n), '\xCD'); }

void marco(std::int16_t arriba, std::int16_t abajo) {
  // Every piece fills a whole row, so the console's wrap after column 80 carries the cursor
  // to the start of the next row: the side rows need no positioning of their own.
  const std::string lado = "\xBA" + std::string(kInteriorMarco, ' ') + "\xBA";
  con::gotoxy(1, arriba);
  con::cprintf("\xC9%s\xBB", dobles(kInteriorMarco));
  con::gotoxy(1, arriba + 1);
  for (std::int16_t fila = arriba + 1; fila < abajo; ++fila) con::cprintf("%s", lado);
  con::gotoxy(1, abajo);
  con::cprintf("\xC8%s\xBC", dobles(kInteriorMarco));
}
