// SPDX-License-Identifier: MIT
// UTF-8 decoded and encoded, one character at a time.
#include "console/utf8.h"

#include "console/cp437.h"

namespace con::utf8 {

namespace {

bool is_continuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

}  // namespace

Decoded decode(std::string_view bytes) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  if (lead < 0x80) return {Decoded::Kind::Char, 1, lead};
  std::size_t length = 0;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  } else {
    return {Decoded::Kind::Invalid, 1};  // a stray continuation byte or no lead byte at all
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= bytes.size()) return {Decoded::Kind::Incomplete, k};
    const auto b = static_cast<std::uint8_t>(bytes[k]);
    if (!is_continuation(b)) return {Decoded::Kind::Invalid, k};  // the new byte starts afresh
    c = (c << 6) | (b & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = c >= kLeast[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
  if (!valid) return {Decoded::Kind::Invalid, length};
  return {Decoded::Kind::Char, length, c};
}

void append(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, encode(c, bytes));
}

std::optional<std::uint8_t> typed_character(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return std::nullopt;
  return cp437_from_unicode(c);
}

}  // namespace con::utf8
