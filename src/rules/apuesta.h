// SPDX-License-Identifier: MIT
// The points, the bet of a hand, and the settlement with its fanfare and win banner.
#pragma once

#include <cstdint>

void puntos();
// The accepted bet (100, 200 or 500); with no points left the game ends here instead.
std::int16_t apuesta();
void ganaPC();
void ganaJ1();
