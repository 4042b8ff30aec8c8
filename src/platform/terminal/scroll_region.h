// SPDX-License-Identifier: MIT
// The terminfo string that makes the whole screen the scrolling region, written out with its
// padding. Apart from the renderer because term.h's capability macros clash with its names.
#pragma once

#include <cstdio>

namespace con::term {

// For the current curses terminal of `rows` rows, into `out`; nothing when it has no csr.
void reset_scroll_region(std::FILE* out, int rows);

}  // namespace con::term
