// Placeholder until stakes and settlement land: a fixed bet of 100.
#include "rules/apuesta.h"

#include "game/estado.h"

void puntos() {}
std::int16_t apuesta() { return 100; }
void ganaPC() { punt -= apu; }
void ganaJ1() { punt += apu; }
