// SPDX-License-Identifier: MIT
// The notice a terminal too small for the game shows instead: its text and its layout as
// cells. Pure: no curses, no I/O.
#pragma once

#include <string>
#include <vector>

#include "console/grid.h"

namespace con::term {

// The game uses rows 1 to 40; rows 41 to 50 are shown when the terminal has them.
inline constexpr int kMinCols = 80;
inline constexpr int kMinRows = 40;

inline constexpr std::uint8_t kNoticeAttribute = 0x1F;  // white on blue

// The two lines of the notice on a terminal of `cols` by `rows`, in code page 437.
std::vector<std::string> small_terminal_notice(int cols, int rows);

// The whole screen of a terminal of `cols` by `rows`, row by row: blanks in the notice's
// colours with the lines centred on them, a blank row between the lines where it fits.
// What does not fit is cut off.
std::vector<Cell> notice_cells(int cols, int rows);

}  // namespace con::term
