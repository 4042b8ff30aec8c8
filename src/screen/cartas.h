// SPDX-License-Identifier: MIT
// Card drawing on the table screen: the initial deal and each further card of a side.
#pragma once

#include <cstdint>

#include "deck/nodo.h"

// The card just taken, named for the line edition ("Tu carta: J de picas"), before it is
// scored and drawn.
void anunciacartaJ1(const NODO* aver);
void anunciacartaPC(const NODO* aver);
void imprimirdosprimeras(NODO*& ls, std::int16_t& valrand);
void pedirotraJ1();
void pedirotraPC();
void impfigvalJ1(NODO* aver);
void impfigvalPC(NODO* aver);
