// SPDX-License-Identifier: MIT
// The backdrops: the green box of the title and final score, and the table screen of a hand.
#include "screen/pantalla.h"

#include <cstdint>

#include "console/console.h"
#include "console/scribe.h"
#include "mesa/mesa.h"
#include "screen/marco.h"

namespace {

constexpr int kBannerPausa = 100;

}  // namespace

void markito() {
  con::textbackground(kVerde);
  con::textcolor(kBlanco);
  marco(kFilaArribaCaja, kFilaAbajoCaja);
}

void pantalla() {
  con::textbackground(kVerde);
  con::textcolor(kBlanco);
  marco(kFilaArribaMesa, kFilaAbajoMesa);

  // The banner unrolls downwards; the separators only come once it is complete. Its block
  // letters are a picture: the line edition says them in words.
  con::announce("BLACK JACK");
  for (std::int16_t i = 0; i < kFilasLetras; ++i) {
    const con::Decorative letras;
    con::gotoxy(kColumnaLetras, kFilaLetrasMesa + i);
    con::cprintf("%s", kLetrasMesa.fila[i]);
    if (i < kFilasLetras - 1) con::delay(kBannerPausa);
  }

  // Separators and junctions, each junction written over a line drawn before it.
  con::gotoxy(1, kFilaSeparadorBanner);
  con::cprintf("\xCC%s\xB9", dobles(kInteriorMarco));
  con::gotoxy(kDivisor, kFilaSeparadorBanner);
  con::cprintf("\xCB");
  for (std::int16_t fila = kFilaSeparadorBanner + 1; fila < kFilaAbajoMesa; ++fila) {
    con::gotoxy(kDivisor, fila);
    con::cprintf("\xBA");
  }
  con::gotoxy(kDivisor, kFilaAbajoMesa);
  con::cprintf("\xCA");
  con::gotoxy(kDivisor, kFilaSeparadorPanel);
  con::cprintf("\xCC%s\xB9", dobles(kColumnas - kDivisor - 1));
  // The closing corner of row 24 goes out as plain output: it takes the white on green that
  // the frame's side row has just given the cell.
  con::gotoxy(1, kFilaSeparadorPC);
  con::cprintf("\xCC%s", dobles(kInteriorMarco));
  con::cout << "\xB9";
  con::gotoxy(kDivisor, kFilaSeparadorPC);
  con::cprintf("\xCE");
}
