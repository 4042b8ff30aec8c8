// Placeholder until the hand totals land: every card counts its rank.
#include "rules/sumas.h"

#include "game/estado.h"

void ssumaJ1(NODO* aver) { sumaJ1 = static_cast<std::int16_t>(sumaJ1 + aver->val); }
void ssumaPC(NODO* aver) { sumaPC = static_cast<std::int16_t>(sumaPC + aver->val); }
