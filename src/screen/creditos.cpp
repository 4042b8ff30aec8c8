// SPDX-License-Identifier: MIT
// The closing screen: the credits falling down a green frame, the farewell sweep, the end.
#include "screen/creditos.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "console/console.h"
#include "console/scribe.h"
#include "mesa/mesa.h"
#include "screen/marco.h"

namespace {

struct Encabezado {
  std::int16_t columna, fila;
  const char* texto;
};
// The line feed that opens the last two moves each one a row further down, same column.
constexpr Encabezado kEncabezados[] = {
    {10, 12, "           E S T R U C T U R A S  D E  D A T O S  I"},
    {11, 13, "\n I N G.  E N  S I S T E M A S  C O M P U T A C I O N A L E S"},
    {23, 15, "\n VALTORA, VTRA.,27 DE MAYO DEL 2004"},
};

struct LineaQueCae {
  const char* texto;
  std::int16_t columna;
  int pausa;              // ms on each row
  std::int16_t borrador;  // blanks that wipe it, from column kColumnaBorrador
};
constexpr LineaQueCae kLineas[] = {
    {"P R O Y E C T O ", 34, 100, 31},
    {" PROFR:FLORIBET QUIRAL SOLBERA", 26, 140, 31},
    {"  >INTEGRANTES DEL EQUIPO<", 26, 140, 31},
    {"   OLMIR BASTERIOS VIRELA...", 26, 140, 46},
    {"  TOLBRECHE MAURENT SEVO...", 26, 140, 37},
    {"  VELUSKA POLDRISO TEVORIN.", 26, 150, 41},
    {"     HASTA LA PROXIMA!!!", 26, 150, 41},
};

// The farewell figure, swept across the screen one row lower each time:
//     ██████
//   ███ ██ ███
//   ██████████
//   ████  ████
//    ████████
constexpr const char* kFigura[] = {
    "  \xDB\xDB\xDB\xDB\xDB\xDB",
    "\xDB\xDB\xDB \xDB\xDB \xDB\xDB\xDB",
    "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB",
    "\xDB\xDB\xDB\xDB  \xDB\xDB\xDB\xDB",
    " \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB",
};
constexpr std::int16_t kColorInicial = 54;  // textcolor keeps its low bits: brown
constexpr int kFiguraPausa = 20;

void despedida() {
  con::textbackground(kNegro);
  con::clrscr();
  std::int16_t v = kColorInicial;
  for (std::int16_t t = kFilaPrimeraFigura; t <= kFilaUltimaFigura; ++t) {
    for (std::int16_t x = 1; x <= kColumnaUltimaFigura; ++x) {
      // Plain output keeps the colour the last clrscr left, so each sweep shows in its own
      // colour only from its second frame on.
      con::textcolor(v);
      for (std::int16_t r = 0; r < std::ssize(kFigura); ++r) {
        con::gotoxy(x, t + r);
        con::cout << kFigura[r];
      }
      con::delay(kFiguraPausa);
      con::clrscr();
    }
    ++v;
  }
}

}  // namespace

void creditos() {
  // Who only hears the game hears how long the falling lines and the farewell run before
  // either begins: nothing is asked of the player there.
  int caida = 0;
  for (const LineaQueCae& linea : kLineas)
    caida += linea.pausa * (kFilaUltimaCaida - kFilaPrimeraCaida + 1);
  con::announce_pause("Los cr\x82" "ditos duran", caida);
  con::textbackground(kVerde);
  con::textcolor(kBlanco);
  marco(kFilaArribaCaja, kFilaAbajoCaja);
  for (const Encabezado& e : kEncabezados) {
    con::gotoxy(e.columna, e.fila);
    con::cprintf("%s", e.texto);
  }

  // Each line falls to the bottom of the frame and is wiped at every step, the last one
  // included, so the next line starts on an empty frame.
  for (const LineaQueCae& linea : kLineas) {
    const std::string borrador(static_cast<std::size_t>(linea.borrador), ' ');
    for (std::int16_t fila = kFilaPrimeraCaida; fila <= kFilaUltimaCaida; ++fila) {
      con::gotoxy(linea.columna, fila);
      con::cprintf("%s", linea.texto);
      con::delay(linea.pausa);
      con::gotoxy(kColumnaBorrador, fila);
      con::printf(borrador.c_str());
    }
  }

  con::gotoxy(kColumnaTeclaCreditos, kFilaTeclaCreditos);
  con::cprintf("PRESIONE CUALQUIER TECLA PARA SALIR...");
  con::getch();

  con::announce_pause("La despedida dura",
                      (kFilaUltimaFigura - kFilaPrimeraFigura + 1) * kColumnaUltimaFigura *
                          kFiguraPausa);
  despedida();
  con::clrscr();
  con::exit(0);
}
