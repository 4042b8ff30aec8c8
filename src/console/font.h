// SPDX-License-Identifier: MIT
// The 8x8 code page 437 font of the VGA text mode, generated in the build from the
// installed console fonts (see tools/font_table.py).
#pragma once

#include <array>
#include <cstdint>

namespace con::raster {

// Eight rows top to bottom; in each, bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

extern const std::array<Glyph, 256> kFont;

}  // namespace con::raster
