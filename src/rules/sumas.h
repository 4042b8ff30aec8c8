// SPDX-License-Identifier: MIT
// Hand totals: scoring one card for a side, aces at 11 or 1, and showing the total.
#pragma once

#include "deck/nodo.h"

void ssumaJ1(NODO* aver);
void ssumaPC(NODO* aver);
