// SPDX-License-Identifier: MIT
// The full-width double-line frame that the table, the title, the loading screen and the
// credits are drawn in.
#pragma once

#include <cstdint>
#include <string>

// A run of `n` double horizontal lines (═), for edges and separators.
std::string dobles(std::int16_t n);

// The frame from row `arriba` to row `abajo` in the current colours: the top edge, one side
// row for each row between, the bottom edge. The cursor ends at column 1 of the row below.
void marco(std::int16_t arriba, std::int16_t abajo);
