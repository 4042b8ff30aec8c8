// SPDX-License-Identifier: MIT
// Code page 437 for screens that are not a PC's: the Unicode glyph of each of the 256 codes,
// the code of a typed Unicode character, and the stand-ins for terminals without Unicode.
#pragma once

#include <cstdint>
#include <optional>

namespace con {

// The Unicode character that shows code `ch` (0 and 255 show as blanks).
char32_t cp437_glyph(std::uint8_t ch);

// The code page 437 code of a typed Unicode character, if the code page has it. Only
// printable characters are looked up: controls are never typed through this.
std::optional<std::uint8_t> cp437_from_unicode(char32_t c);

// How a code is drawn without Unicode: a character of the terminal's line-drawing set (the
// VT100 letter ncurses knows it by, e.g. 'l' for the upper left corner), or 0 when there is
// none; and a plain ASCII character for terminals without that set either.
struct Fallback {
  char line_drawing;
  char ascii;
};
Fallback cp437_fallback(std::uint8_t ch);

}  // namespace con
