// SPDX-License-Identifier: MIT
// The page's card nodes: a deck left half built is released afterwards, and nodes released
// the ordinary way (libera, delete) are not released twice.
#include "deck/nodos_rastreados.h"

#include <gtest/gtest.h>

#include "deck/nodo.h"

namespace {

NODO* mazo_a_medias(std::int16_t cartas) {
  std::int16_t valor = 1, figura = 3;
  NODO* ls = nullptr;
  for (std::int16_t i = 0; i < cartas; ++i) insfin(ls, crea(valor, figura));
  return ls;
}

}  // namespace

TEST(NodosRastreados, LoQueQuedaSeLibera) {
  ASSERT_EQ(nodos::vivos(), 0u);
  NODO* ls = mazo_a_medias(52);
  libera(ls);
  EXPECT_EQ(nodos::vivos(), 0u) << "libera leaves nothing behind";

  NODO* entera = mazo_a_medias(52);
  libera(entera);
  mazo_a_medias(31);  // the game ended here: the list is out of reach
  NODO* suelta = new NODO;  // a card drawn from it, in a hand
  delete suelta;
  NODO* mano = new NODO;
  (void)mano;
  EXPECT_EQ(nodos::vivos(), 32u);
  nodos::liberar_huerfanos();
  EXPECT_EQ(nodos::vivos(), 0u);
  nodos::liberar_huerfanos();  // nothing left: a no-op

  NODO* otra = mazo_a_medias(52);  // the next game
  EXPECT_EQ(otra->val, 1);
  EXPECT_EQ(nodos::vivos(), 52u);
  libera(otra);
  EXPECT_EQ(nodos::vivos(), 0u);
}
