// SPDX-License-Identifier: MIT
// Accounting of card nodes in the tests: nodos_contados.cpp stands in for the game's own
// allocation of NODO, counting every node alive and failing on request.
#pragma once

#include <cstddef>

namespace nodos {
std::size_t vivos();
// Releases the nodes of a game that ended in the middle of a hand.
void liberar_huerfanos();
// The allocation after `n` more successful ones fails (n < 0: none fails).
void fallar_tras(int n);
}  // namespace nodos
