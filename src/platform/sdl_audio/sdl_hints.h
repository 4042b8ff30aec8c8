// SPDX-License-Identifier: MIT
// The SDL hints of the whole game, in one place: set by each part that opens SDL (the
// speaker's audio, the window's video) before it starts.
#pragma once

namespace con {

// The game's own signal handlers stay in charge, and the sound server knows who plays.
void set_sdl_hints();

}  // namespace con
