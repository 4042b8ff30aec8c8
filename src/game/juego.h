// SPDX-License-Identifier: MIT
// The game from its first screen to its end: start menu, the loop of hands, the play-again
// menu; the final score screen is in screen/puntosfinales.h.
#pragma once

#include <cstdint>

// The whole game. Returns only when it ends with no points left; every other end goes
// through the credits and con::exit.
void juego();
// The start menu: returns 1 to play; "2" ends the program through the credits.
std::int16_t pregunta();
