// Placeholder until card drawing lands: the deal takes four cards and scores them.
#include "screen/cartas.h"

#include "rules/sumas.h"

void imprimirdosprimeras(NODO*& ls, std::int16_t& valrand) {
  for (int i = 0; i < 4; ++i) {
    NODO* aver = retirar(ls, valrand);
    if (i < 2) ssumaJ1(aver); else ssumaPC(aver);
    delete aver;
  }
}
void pedirotraJ1() {}
void pedirotraPC() {}
void impfigvalJ1(NODO*) {}
void impfigvalPC(NODO*) {}
