// SPDX-License-Identifier: MIT
// The window's icon: the desktop's own (the game's ace of hearts on the table's green), drawn
// at build time by the tool that draws the desktop's and the page's icons, at its own pixels.
#pragma once

#include <cstdint>

namespace con::window {

inline constexpr int kIconSide = 72;
// kIconSide x kIconSide pixels, RGBA, rows top to bottom.
extern const std::uint8_t kIconRgba[];

}  // namespace con::window
