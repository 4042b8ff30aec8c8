// SPDX-License-Identifier: MIT
// Code page 437 lines in UTF-8 or in ASCII stand-ins.
#include "console/line_text.h"

#include <cstdint>

#include "console/cp437.h"
#include "console/utf8.h"

namespace con {

std::string cp437_to_utf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) utf8::append(out, cp437_glyph(static_cast<std::uint8_t>(ch)));
  return out;
}

std::string cp437_to_ascii(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) out += cp437_fallback(static_cast<std::uint8_t>(ch)).ascii;
  return out;
}

}  // namespace con
