// SPDX-License-Identifier: MIT
// The hand controller: the deal, the decision pass, the hand menu and the PC's drawing.
#pragma once

#include <cstdint>

#include "deck/nodo.h"

// Plays one hand to its settlement (or ends the game through the quit option).
void comparar(NODO* aver, NODO*& ls, std::int16_t& valrand);
