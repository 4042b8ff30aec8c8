// SPDX-License-Identifier: MIT
// Hand totals: every card scored for its side as it arrives, an ace at 11 while the total
// allows it, and the new total shown in the side's area.
#include "rules/sumas.h"

#include <cstdint>

#include "console/console.h"
#include "mesa/estado.h"
#include "mesa/mesa.h"

namespace {

// Both sides score alike; only their variables and the row of the total differ.
void ssuma(const NODO* aver, std::int16_t& suma, std::int16_t& cont, int fila) {
  const std::int16_t v = aver->val;
  if (v == 1) {
    suma += 11;
    cont += 1;
    if (suma > 21) {
      suma -= 10;
      cont -= 1;
    }
  }
  if (v == 11 || v == 12 || v == 13) suma += 10;
  if (v != 1 && v != 11 && v != 12 && v != 13) suma += v;
  // Over 21, an ace still held at 11 falls back to 1; a total can hold only one such ace.
  if (suma > 21) {
    while (cont > 0) {
      suma -= 10;
      cont -= 1;
    }
  }
  // Plain output: the total takes the colours the table gave these cells. A total never
  // shrinks from two digits to one, so writing over the old one leaves no stale digit.
  con::gotoxy(kColumnaSuma, fila);
  con::cout << "Suma de cartas: " << suma;
}

}  // namespace

void ssumaJ1(NODO* aver) { ssuma(aver, sumaJ1, contJ1, kFilaJ1); }

void ssumaPC(NODO* aver) { ssuma(aver, sumaPC, contPC, kFilaPC); }
