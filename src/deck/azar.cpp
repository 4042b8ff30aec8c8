// SPDX-License-Identifier: MIT
// The deck's generator: a linear congruential sequence, the same outputs for the same seed
// on every machine.
#include "deck/nodo.h"

namespace azar {

namespace {
std::uint32_t estado = 1;
}

void srand(std::uint32_t seed) { estado = seed; }

int rand() {
  estado = estado * 22695477u + 1u;
  return static_cast<int>((estado >> 16) & 0x7FFF);
}

}  // namespace azar
