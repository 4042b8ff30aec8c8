// SPDX-License-Identifier: MIT
// The opening screens: the loading bar that fills in five seconds, and the flashing title.
#include "screen/cargando.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "console/console.h"
#include "console/transcript.h"
#include "mesa/mesa.h"
#include "screen/marco.h"
#include "screen/pantalla.h"

namespace {

// The loading bar: 25 cells, each worth 4 points of the count shown under it.
constexpr std::int16_t kBarraColumna = 27;
constexpr std::int16_t kBarraFila = 17;
constexpr std::int16_t kBarraCeldas = 25;
constexpr std::int16_t kPaso = 4;
constexpr int kBarraPausa = 200;

// The title's own banner, with a full "KKKK" on its third row.
constexpr std::int16_t kTituloColumna = 9;
constexpr std::int16_t kTituloFila = 16;
constexpr const char* kTitulo[] = {
    "BBBBB  LL     AAAAA  CCCCC  KK  KK      JJ  AAAAA  CCCCC  KK  KK",
    "BB BB  LL     AA AA  CC     KK  KK      JJ  AA AA  CC     KK  KK",
    "BBBB   LL     AAAAA  CC     KKKK        JJ  AAAAA  CC     KKKK",
    "BB BB  LL     AA AA  CC     KK KK    JJ JJ  AA AA  CC     KK KK",
    "BBBBB  LLLLL  AA AA  CCCCC  KK  KK    JJJ   AA AA  CCCCC  KK  KK",
};
constexpr int kDestellos[] = {kBlanco, kAmarillo, kRojoClaro, kAmarillo, kBlanco};
constexpr int kTituloPausa = 100;

}  // namespace

void cargando() {
  con::clrscr();
  con::textbackground(kNegro);
  con::clrscr();
  con::textbackground(kAzul);
  con::textcolor(kRojoClaro);
  marco(10, 31);
  con::gotoxy(32, 13);
  con::cprintf("CARGANDO JUEGO");

  for (std::int16_t i = 0; i < kBarraCeldas; ++i) {
    con::gotoxy(kBarraColumna + i, kBarraFila);
    con::cprintf("\xDB");
  }
  con::textcolor(kAmarillo);
  std::int16_t p = 0;
  for (std::int16_t i = 0; i < kBarraCeldas; ++i) {
    con::gotoxy(kBarraColumna + i, kBarraFila);
    con::cprintf("\xDB");
    // The counts only grow, so each text covers the shorter one before it. Only the last,
    // 100, is news to the line edition.
    con::gotoxy(kBarraColumna, kBarraFila + 1);
    {
      const con::Decorative avance;
      con::cprintf("%d% COMPLETADO", p);
    }
    con::delay(kBarraPausa);
    p += kPaso;
  }

  con::gotoxy(32, 13);
  con::cprintf("              ");
  con::gotoxy(kBarraColumna, kBarraFila + 1);
  con::cprintf("%d% COMPLETADO", 100);
  con::textcolor(kRojoClaro);
  con::gotoxy(32, 22);
  con::cprintf("JUEGO  CARGADO");
  con::gotoxy(21, 24);
  con::cprintf("PRESIONE CUALQUIER TECLA PARA COMENZAR...");
  con::getch();
}

void inicio() {
  con::textbackground(kNegro);
  con::clrscr();
  markito();

  // The title in block letters is a picture: the line edition says it in words.
  con::announce("BLACK JACK");
  const con::Decorative letras;
  const std::int16_t destellos = std::size(kDestellos);
  const std::int16_t filas = std::size(kTitulo);
  for (std::int16_t d = 0; d < destellos; ++d) {
    con::textcolor(kDestellos[d]);
    for (std::int16_t i = 0; i < filas; ++i) {
      con::gotoxy(kTituloColumna, kTituloFila + i);
      con::cprintf("%s", kTitulo[i]);
      con::delay(kTituloPausa);
    }
    if (d == destellos - 1) break;  // the last flash stays on screen
    // Blanks by plain output take the letters away and leave the green behind.
    for (std::int16_t i = 0; i < filas; ++i) {
      con::gotoxy(kTituloColumna, kTituloFila + i);
      con::cout << std::string(std::strlen(kTitulo[i]), ' ');
      con::delay(kTituloPausa);
    }
  }
}
