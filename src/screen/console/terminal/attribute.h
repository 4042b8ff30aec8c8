// What a PC attribute byte looks like on a terminal: ANSI colour numbers and the bold and
// blink attributes, for terminals of sixteen, eight or no colours.
#pragma once

#include <cstdint>

namespace con::term {

enum class Palette {
  None,     // monochrome: brightness as bold, nothing else
  Eight,    // ANSI 0-7: bright foregrounds as bold
  Sixteen,  // ANSI 0-15
};

struct Style {
  int fg = -1;  // ANSI colour number, -1 for the terminal's own (monochrome)
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool operator==(const Style&) const = default;
};

// PC colour 0-15 to the ANSI colour of the same look.
int ansi_colour(int pc);

// Bits 0-3 foreground, 4-6 background, 7 blink.
Style style_for(std::uint8_t attr, Palette palette);

}  // namespace con::term
