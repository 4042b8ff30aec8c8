// SPDX-License-Identifier: MIT
// The final score screen: the points the game ended with, then the credits.
#pragma once

// Never returns: the credits end the program.
[[noreturn]] void puntosfinales();
