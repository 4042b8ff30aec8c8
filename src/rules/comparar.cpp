// Placeholder until the hand controller lands: deal and let the player win.
#include "rules/comparar.h"

#include "game/estado.h"
#include "rules/apuesta.h"
#include "screen/cartas.h"

void comparar(NODO* /*aver*/, NODO*& ls, std::int16_t& valrand) {
  imprimirdosprimeras(ls, valrand);
  ganaJ1();
  reiniciovar();
}
