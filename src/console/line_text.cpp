// SPDX-License-Identifier: MIT
// Code page 437 lines in UTF-8 or in ASCII stand-ins.
#include "console/line_text.h"

#include <cstdint>

#include "console/cp437.h"

namespace con {

std::string cp437_to_utf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    const char32_t c = cp437_glyph(static_cast<std::uint8_t>(ch));
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {  // the code page's glyphs all lie in the Basic Multilingual Plane
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string cp437_to_ascii(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) out += cp437_fallback(static_cast<std::uint8_t>(ch)).ascii;
  return out;
}

}  // namespace con
