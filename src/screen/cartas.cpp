// SPDX-License-Identifier: MIT
// Card drawing on the table screen: the initial deal under the side titles, then each further
// card of a side 4 columns right of the one before, covering its right part like a fanned hand.
#include "screen/cartas.h"

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/transcript.h"
#include "mesa/estado.h"
#include "mesa/mesa.h"
#include "rules/sumas.h"

namespace {

// Outline of a card, 9 rows by 7 columns. The blanks of the middle rows are what hides the
// right part of the card underneath.
constexpr int kFilasContorno = 9;
constexpr const char* kContorno[kFilasContorno] = {
    "\xDA\xC4\xC4\xC4\xC4\xC4\xBF",  // top edge
    "\xB3     \xB3", "\xB3     \xB3", "\xB3     \xB3", "\xB3     \xB3",
    "\xB3     \xB3", "\xB3     \xB3", "\xB3     \xB3",
    "\xC0\xC4\xC4\xC4\xC4\xC4\xD9",  // bottom edge
};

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

// The card in words: "As", "2" to "10", "J", "Q", "K", then its suit.
constexpr const char* kRangos[] = {"",  "As", "2", "3",  "4", "5", "6",
                                   "7", "8",  "9", "10", "J", "Q", "K"};
constexpr const char* kPalos[] = {" de corazones", " de diamantes", " de tr\x82" "boles",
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
  for (int columna = kColumnaPrimera; columna <= kColumnaPrimera + 4; columna += 4)
    contorno(columna, fila);

  NODO* aver = retirar(ls, valrand);
  anuncia(aver);
  ssuma(aver);
  colorpalo(aver);
  rango(aver, kColumnaPrimera + 1, fila + 1);
  palo(aver, kColumnaPrimera + 3, fila + 4);
  delete aver;

  aver = retirar(ls, valrand);
  anuncia(aver);
  ssuma(aver);
  colorpalo(aver);
  rango(aver, kColumnaPrimera + 5, fila + 1);
  rango(aver, kColumnaPrimera + 9, fila + 7);
  palo(aver, kColumnaPrimera + 7, fila + 4);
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
  colorpalo(aver);
  rango(aver, columna + 1, fila - 7);
  rango(aver, columna + 5, fila - 1);
  palo(aver, columna + 3, fila - 4);
  fila = fila_inicial;
  columna += 4;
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
