// SPDX-License-Identifier: MIT
// The backdrops: the green box of the title and final score, and the table screen of a hand.
#include "screen/pantalla.h"

#include <cstdint>
#include <iterator>

#include "console/console.h"
#include "console/transcript.h"
#include "mesa/mesa.h"
#include "screen/marco.h"

namespace {

// The table's own banner; its third row ends in a small k, unlike the title's.
constexpr std::int16_t kBannerColumna = 9;
constexpr std::int16_t kBannerFila = 3;
constexpr const char* kBanner[] = {
    "BBBBB  LL     AAAAA  CCCCC  KK  KK      JJ  AAAAA  CCCCC  KK  KK",
    "BB BB  LL     AA AA  CC     KK  KK      JJ  AA AA  CC     KK  KK",
    "BBBB   LL     AAAAA  CC     KKKK        JJ  AAAAA  CC     KKKk",
    "BB BB  LL     AA AA  CC     KK KK    JJ JJ  AA AA  CC     KK KK",
    "BBBBB  LLLLL  AA AA  CCCCC  KK  KK    JJJ   AA AA  CCCCC  KK  KK",
};
constexpr int kBannerPausa = 100;

}  // namespace

void markito() {
  con::textbackground(kVerde);
  con::textcolor(kBlanco);
  marco(10, 31);
}

void pantalla() {
  con::textbackground(kVerde);
  con::textcolor(kBlanco);
  marco(1, 40);

  // The banner unrolls downwards; the separators only come once it is complete. Its block
  // letters are a picture: the line edition says them in words.
  con::announce("BLACK JACK");
  const std::int16_t filas = std::size(kBanner);
  for (std::int16_t i = 0; i < filas; ++i) {
    const con::Decorative letras;
    con::gotoxy(kBannerColumna, kBannerFila + i);
    con::cprintf("%s", kBanner[i]);
    if (i < filas - 1) con::delay(kBannerPausa);
  }

  // Separators and junctions, each junction written over a line drawn before it.
  con::gotoxy(1, 9);
  con::cprintf("\xCC%s\xB9", dobles(78));
  con::gotoxy(kDivisor, 9);
  con::cprintf("\xCB");
  for (std::int16_t fila = 10; fila <= 39; ++fila) {
    con::gotoxy(kDivisor, fila);
    con::cprintf("\xBA");
  }
  con::gotoxy(kDivisor, 40);
  con::cprintf("\xCA");
  con::gotoxy(kDivisor, 14);
  con::cprintf("\xCC%s\xB9", dobles(29));
  // The closing corner of row 24 goes out as plain output: it takes the white on green that
  // the frame's side row has just given the cell.
  con::gotoxy(1, 24);
  con::cprintf("\xCC%s", dobles(78));
  con::cout << "\xB9";
  con::gotoxy(kDivisor, 24);
  con::cprintf("\xCE");
}
