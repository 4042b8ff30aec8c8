// SPDX-License-Identifier: MIT
// Card nodes that know one another, for the page: a game there can end in the middle of a
// hand (out of memory while a deck is built) and the next game runs in the same memory.
#pragma once

#include <cstddef>

namespace nodos {
std::size_t vivos();
// Releases every node still alive: those of a deck left behind by a game that ended.
void liberar_huerfanos();
}  // namespace nodos
