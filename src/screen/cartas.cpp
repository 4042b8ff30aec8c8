// SPDX-License-Identifier: MIT
// Card drawing on the table screen: the initial deal under the side titles, then each further
// card of a side 4 columns right of the one before, covering its right part like a fanned hand.
#include "screen/cartas.h"

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/scribe.h"
#include "mesa/estado.h"
#include "mesa/mesa.h"
#include "rules/sumas.h"

namespace {

// Outline of a card, kAltoCarta rows by kAnchoCarta columns. The blanks of the middle rows
// are what hides the right part of the card underneath.
constexpr int kFilasContorno = kAltoCarta;
constexpr const char* kContorno[kFilasContorno] = {
    "\xDA\xC4\xC4\xC4\xC4\xC4\xBF",  // top edge
    "\xB3     \xB3", "\xB3     \xB3", "\xB3     \xB3", "\xB3     \xB3",
    "\xB3     \xB3", "\xB3     \xB3", "\xB3     \xB3",
    "\xC0\xC4\xC4\xC4\xC4\xC4\xD9",  // bottom edge
};
static_assert(std::char_traits<char>::length(kContorno[0]) == kAnchoCarta);

void contorno(int x, int y) {
  con::textcolor(kBlanco);
  for (int i = 0; i < kFilasContorno; ++i) {
    con::gotoxy(x, y + i);
    con::cprintf(kContorno[i]);
  }
}

// Hearts and diamonds in light red, clubs and spades in black; any other suit code keeps
// whatever colour is in force. The colour stays set after the card.
void colorpalo(const NODO* aver) {
  if (aver->fig == 3 || aver->fig == 4) con::textcolor(kRojoClaro);
  if (aver->fig == 5 || aver->fig == 6) con::textcolor(kNegro);
}

// A card's face is a picture: the line edition names the card instead (anunciacarta).
void rango(const NODO* aver, int x, int y) {
  const con::Decorative cara;
  con::gotoxy(x, y);
  if (aver->val == 1)
    con::cprintf("A");
  else if (aver->val == 11)
    con::cprintf("J");
  else if (aver->val == 12)
    con::cprintf("Q");
  else if (aver->val == 13)
    con::cprintf("K");
  else
    con::cprintf("%d", aver->val);
}

void palo(const NODO* aver, int x, int y) {
  const con::Decorative cara;
  con::gotoxy(x, y);
  con::cprintf("%c", aver->fig);
}

// The card in words: "As", "2" to "10", "J", "Q", "K", then its suit (code page 437's é is
// 0x82, octal 202: an octal escape stops after three digits, where a hex one would run on).
constexpr const char* kRangos[] = {"",  "As", "2", "3",  "4", "5", "6",
                                   "7", "8",  "9", "10", "J", "Q", "K"};
constexpr const char* kPalos[] = {" de corazones", " de diamantes", " de tr\202boles",
                                  " de picas"};

std::string nombrecarta(const NODO* aver) {
  std::string nombre = aver->val >= 1 && aver->val <= 13 ? kRangos[aver->val] : "";
  if (aver->fig >= 3 && aver->fig <= 6) nombre += kPalos[aver->fig - 3];
  return nombre;
}

// The deal of one side: its title, both outlines, then its two cards taken, named, scored
// and filled in. The first card gets no bottom-right rank: that cell is on the second card's
// face.
void dosprimeras(NODO*& ls, std::int16_t& valrand, const char* titulo, int fila_titulo,
                 int fila, void (*anuncia)(const NODO*), void (*ssuma)(NODO*)) {
  con::textcolor(kBlanco);
  con::gotoxy(kColumnaTitulo, fila_titulo);
  con::cprintf(titulo);
  constexpr std::int16_t segunda = kColumnaPrimera + kPasoCarta;
  for (int columna = kColumnaPrimera; columna <= segunda; columna += kPasoCarta)
    contorno(columna, fila);

  NODO* aver = retirar(ls, valrand);
  anuncia(aver);
  ssuma(aver);
  colorpalo(aver);
  rango(aver, kColumnaPrimera + kRangoArriba, fila + kRangoArriba);
  palo(aver, kColumnaPrimera + kPaloColumna, fila + kPaloFila);
  delete aver;

  aver = retirar(ls, valrand);
  anuncia(aver);
  ssuma(aver);
  colorpalo(aver);
  rango(aver, segunda + kRangoArriba, fila + kRangoArriba);
  rango(aver, segunda + kRangoAbajoColumna, fila + kRangoAbajoFila);
  palo(aver, segunda + kPaloColumna, fila + kPaloFila);
  delete aver;
}

// `fila` walks down the outline and is left on its bottom row, where the filling step
// finds the card again.
void pedirotra(std::int16_t columna, std::int16_t& fila) {
  con::textcolor(kBlanco);
  for (int i = 0; i < kFilasContorno; ++i) {
    con::gotoxy(columna, fila);
    con::cprintf(kContorno[i]);
    if (i < kFilasContorno - 1) fila += 1;
  }
}

void impfigval(const NODO* aver, std::int16_t& columna, std::int16_t& fila,
               std::int16_t fila_inicial) {
  // `fila` is on the outline's bottom row.
  const std::int16_t arriba = fila - (kAltoCarta - 1);
  colorpalo(aver);
  rango(aver, columna + kRangoArriba, arriba + kRangoArriba);
  rango(aver, columna + kRangoAbajoColumna, arriba + kRangoAbajoFila);
  palo(aver, columna + kPaloColumna, arriba + kPaloFila);
  fila = fila_inicial;
  columna += kPasoCarta;
}

}  // namespace

void anunciacartaJ1(const NODO* aver) { con::announce("Tu carta: " + nombrecarta(aver)); }

void anunciacartaPC(const NODO* aver) { con::announce("Carta de la PC: " + nombrecarta(aver)); }

void imprimirdosprimeras(NODO*& ls, std::int16_t& valrand) {
  dosprimeras(ls, valrand, "TU JUEGO", kFilaTituloJ1, kFilaJ1, anunciacartaJ1, ssumaJ1);
  dosprimeras(ls, valrand, "JUEGO PC", kFilaTituloPC, kFilaPC, anunciacartaPC, ssumaPC);
}

void pedirotraJ1() { pedirotra(c, f); }

void pedirotraPC() { pedirotra(c2, f2); }

void impfigvalJ1(NODO* aver) { impfigval(aver, c, f, kFilaJ1); }

void impfigvalPC(NODO* aver) { impfigval(aver, c2, f2, kFilaPC); }
