// The game state and its reset after every settled hand.
#include "game/estado.h"

// Keeps the game's state in globals whose starting values the resets repeat, so both places must
// change together.
std::int16_t nootra = 0;
std::int16_t evitar = 0;
Puntos punt = 1000;
std::int16_t apu = 0;
std::int16_t c = 11;
std::int16_t f = 12;
std::int16_t c2 = 11;
std::int16_t f2 = 27;
std::int16_t c5c = 2;
std::int16_t c5c2 = 2;
std::int16_t sumaJ1 = 0;
std::int16_t contJ1 = 0;
std::int16_t sumaPC = 0;
std::int16_t contPC = 0;

// Leaves punt and apu alone, so points carry over between hands.
void reiniciovar() {
  evitar = 0;
  sumaJ1 = 0;
  contJ1 = 0;
  sumaPC = 0;
  contPC = 0;
  nootra = 0;
  c = 11;
  f = 12;
  c2 = 11;
  f2 = 27;
  c5c = 2;
  c5c2 = 2;
}

void reiniciojuego() {
  reiniciovar();
  punt = 1000;
  apu = 0;
}
