// SPDX-License-Identifier: MIT
// One card and the deck list of a hand: built in order, drawn from at random positions.
#pragma once

#include <cstddef>
#include <cstdint>

struct NODO {
  std::int16_t val;  // rank 1 to 13: 1 ace, 11 jack, 12 queen, 13 king
  std::int16_t fig;  // suit as its code page 437 glyph: 3 hearts, 4 diamonds, 5 clubs, 6 spades
  NODO* sig;         // next node of the deck list

  // A failed allocation gives a null pointer, which crea reports. The program's own pair
  // lives in nodos.cpp; the tests link a counting one instead.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* node) noexcept;
};

// A new node for the running counters (`valor` 1 to 13 then wrapping, `figura` 3 to 6).
// No memory: the message at (5, 15) and the end of the program.
NODO* crea(std::int16_t& valor, std::int16_t& figura);
// Appends `nvo` at the tail.
void insfin(NODO*& ls, NODO* nvo);
// Unlinks the card at a position picked by the generator, reseeded from the clock.
NODO* retirar(NODO*& ls, std::int16_t& valrand);
// Releases every node of the list.
void libera(NODO*& ls);

// The deck's own generator (not the C library's).
namespace azar {
void srand(std::uint32_t seed);
int rand();  // 0 to 32767
}  // namespace azar
