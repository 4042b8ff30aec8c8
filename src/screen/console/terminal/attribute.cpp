// PC attribute bytes to terminal colours and attributes.
#include "screen/console/terminal/attribute.h"

namespace con::term {

int ansi_colour(int pc) {
  // The PC puts blue at bit 0 and red at bit 2; ANSI the other way round.
  const int rgb = pc & 7;
  const int ansi = ((rgb & 1) << 2) | (rgb & 2) | ((rgb & 4) >> 2);
  return ansi | (pc & 8);
}

Style style_for(std::uint8_t attr, Palette palette) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  Style style;
  style.blink = (attr & 0x80) != 0;
  switch (palette) {
    case Palette::Sixteen:
      style.fg = ansi_colour(fg);
      style.bg = ansi_colour(bg);
      break;
    case Palette::Eight:
      style.fg = ansi_colour(fg & 7);
      style.bg = ansi_colour(bg);
      style.bold = (fg & 8) != 0;
      break;
    case Palette::None:
      style.bold = (fg & 8) != 0;
      break;
  }
  return style;
}

}  // namespace con::term
