// SPDX-License-Identifier: MIT
// The opening screens: the loading bar that fills in five seconds, and the flashing title.
#include "screen/cargando.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "console/console.h"
#include "console/scribe.h"
#include "mesa/mesa.h"
#include "screen/marco.h"
#include "screen/pantalla.h"

namespace {

// Each cell of the loading bar is worth 4 points of the count shown under it.
constexpr std::int16_t kPaso = 100 / kCeldasBarra;
constexpr int kBarraPausa = 200;

constexpr int kDestellos[] = {kBlanco, kAmarillo, kRojoClaro, kAmarillo, kBlanco};
constexpr int kTituloPausa = 100;

}  // namespace

void cargando() {
  con::clrscr();
  con::textbackground(kNegro);
  con::clrscr();
  con::textbackground(kAzul);
  con::textcolor(kRojoClaro);
  marco(kFilaArribaCaja, kFilaAbajoCaja);
  con::gotoxy(kColumnaCargando, kFilaCargando);
  con::cprintf("CARGANDO JUEGO");

  for (std::int16_t i = 0; i < kCeldasBarra; ++i) {
    con::gotoxy(kColumnaBarra + i, kFilaBarra);
    con::cprintf("\xDB");
  }
  con::textcolor(kAmarillo);
  std::int16_t p = 0;
  for (std::int16_t i = 0; i < kCeldasBarra; ++i) {
    con::gotoxy(kColumnaBarra + i, kFilaBarra);
    con::cprintf("\xDB");
    // The counts only grow, so each text covers the shorter one before it. Only the last,
    // 100, is news to the line edition.
    con::gotoxy(kColumnaBarra, kFilaBarra + 1);
    {
      const con::Decorative avance;
      con::cprintf("%d% COMPLETADO", p);
    }
    con::delay(kBarraPausa);
    p += kPaso;
  }

  con::gotoxy(kColumnaCargando, kFilaCargando);
  con::cprintf("              ");
  con::gotoxy(kColumnaBarra, kFilaBarra + 1);
  con::cprintf("%d% COMPLETADO", 100);
  con::textcolor(kRojoClaro);
  con::gotoxy(kColumnaCargando, kFilaCargado);
  con::cprintf("JUEGO  CARGADO");
  con::gotoxy(kColumnaTeclaCargado, kFilaTeclaCargado);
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
  for (std::int16_t d = 0; d < destellos; ++d) {
    con::textcolor(kDestellos[d]);
    for (std::int16_t i = 0; i < kFilasLetras; ++i) {
      con::gotoxy(kColumnaLetras, kFilaLetrasTitulo + i);
      con::cprintf("%s", kLetrasTitulo.fila[i]);
      con::delay(kTituloPausa);
    }
    if (d == destellos - 1) break;  // the last flash stays on screen
    // Blanks by plain output take the letters away and leave the green behind.
    for (std::int16_t i = 0; i < kFilasLetras; ++i) {
      con::gotoxy(kColumnaLetras, kFilaLetrasTitulo + i);
      con::cout << std::string(std::strlen(kLetrasTitulo.fila[i]), ' ');
      con::delay(kTituloPausa);
    }
  }
}
