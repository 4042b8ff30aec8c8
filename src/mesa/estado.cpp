// SPDX-License-Identifier: MIT
// The game state and its reset after every settled hand.
#include "mesa/estado.h"

#include "mesa/mesa.h"

// These starting values are repeated in the two reset functions below, so a change to one must be
// made in both places.
std::int16_t nootra = 0;
std::int16_t evitar = 0;
Puntos punt = 1000;
std::int16_t apu = 0;
std::int16_t c = kColumnaOtra;
std::int16_t f = kFilaJ1;
std::int16_t c2 = kColumnaOtra;
std::int16_t f2 = kFilaPC;
// Both hands count two cards from the start, even while evitar is still 0.
std::int16_t c5c = 2;
std::int16_t c5c2 = 2;
std::int16_t sumaJ1 = 0;
std::int16_t contJ1 = 0;
std::int16_t sumaPC = 0;
std::int16_t contPC = 0;

void reiniciovar() {
  evitar = 0;
  sumaJ1 = 0;
  contJ1 = 0;
  sumaPC = 0;
  contPC = 0;
  nootra = 0;
  c = kColumnaOtra;
  f = kFilaJ1;
  c2 = kColumnaOtra;
  f2 = kFilaPC;
  c5c = 2;
  c5c2 = 2;
}

void reiniciojuego() {
  reiniciovar();
  punt = 1000;
  apu = 0;
}
