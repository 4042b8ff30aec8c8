// SPDX-License-Identifier: MIT
// The rejection of a menu answer: the blinking one of the bet prompt and the hand menu, and
// the steady "OPCION NO VALIDA" of the start and play-again menus.
#pragma once

// Three times: `mensaje` at (x, y) for 500 ms, then as many blanks for 500 ms.
void parpadeo(int x, int y, const char* mensaje);

// "OPCION NO VALIDA" at (x, y) for 900 ms, then blanked.
void opcion_no_valida(int x, int y);
