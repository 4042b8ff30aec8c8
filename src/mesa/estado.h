// SPDX-License-Identifier: MIT
// The game state: the globals through which every part of the game shares what it knows.
#pragma once

#include <cstdint>

// Points are the one number that can outgrow 16 bits (a long run of won 500-point bets),
// so they are held in 64 bits; every other number of the game is 16-bit.
using Puntos = std::int64_t;

extern std::int16_t nootra;  // 1 once the player takes no more cards this hand
extern std::int16_t evitar;  // 1 once the initial deal of this hand has been made
extern Puntos punt;          // the player's points, for the whole game
extern std::int16_t apu;     // the bet of the current hand: 100, 200 or 500
extern std::int16_t c;       // column of the player's next further card
extern std::int16_t f;       // row of that card's outline while it is drawn (12 between cards)
extern std::int16_t c2;      // column of the PC's next further card
extern std::int16_t f2;      // row of that card's outline while it is drawn (27 between cards)
extern std::int16_t c5c;     // cards in the player's hand
extern std::int16_t c5c2;    // cards in the PC's hand
extern std::int16_t sumaJ1;  // the player's hand total
extern std::int16_t contJ1;  // the player's aces counted as 11 (0 or 1)
extern std::int16_t sumaPC;  // the PC's hand total
extern std::int16_t contPC;  // the PC's aces counted as 11 (0 or 1)

// Back to the start of a hand: everything but the points and the bet.
void reiniciovar();

// The whole state as at program start, points and bet included (a new game in a test).
void reiniciojuego();
