// The game from its first screen to its end: start menu, the loop of hands, the play-again
// menu and the final score screen.
#pragma once

#include <cstdint>

// The whole game. Returns only when it ends with no points left; every other end goes
// through the credits and con::exit.
void juego();
// The start menu: returns 1 to play; "2" ends the program through the credits.
std::int16_t pregunta();
// The final score screen, then the credits; never returns.
[[noreturn]] void puntosfinales();
