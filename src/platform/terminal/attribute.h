// SPDX-License-Identifier: MIT
// What a PC attribute byte looks like on a terminal: colour numbers and the bold and blink
// attributes, for terminals of direct colour, 256, sixteen, eight or no colours.
#pragma once

#include <cstdint>

namespace con::term {

enum class Palette {
  None,     // monochrome: brightness as bold, nothing else
  Eight,    // ANSI 0-7: bright foregrounds as bold
  Sixteen,  // ANSI 0-15, as the terminal's theme draws them
  Cube,     // the 256-colour cube's entries nearest the VGA colours, which themes leave alone
  Direct,   // the VGA colours exactly, as 0xRRGGBB
};

struct Style {
  int fg = -1;  // colour number in the palette's terms, -1 for the terminal's own (monochrome)
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool operator==(const Style&) const = default;
};

// PC colour 0-15 to the ANSI colour of the same look.
int ansi_colour(int pc);
// PC colour 0-15 to the entry of the 6x6x6 cube (16-231) nearest the VGA colour.
int cube_colour(int pc);
// PC colour 0-15 to its VGA colour as 0xRRGGBB. Direct-colour terminfo sends the numbers
// below `indexed` (its CO: 8, 16 or 256) as indexed colours, so a colour that low gets one
// more step of green (black is then #000100): the nearest number that is an RGB value.
int direct_colour(int pc, int indexed = 8);

// Bits 0-3 foreground, 4-6 background, 7 blink. `indexed`: as for direct_colour.
Style style_for(std::uint8_t attr, Palette palette, int indexed = 8);

// What a terminal can show, from its description: `colours` (terminfo's colors), `rgb`
// (colour numbers are RGB values), `ansi_colours` (how many of the low numbers are still the
// ANSI colours on such a terminal). `vga`: the PC's own colours where the terminal can
// show them; otherwise the terminal's sixteen.
Palette palette_for(int colours, bool rgb, int ansi_colours, bool vga);

}  // namespace con::term
