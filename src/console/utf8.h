// SPDX-License-Identifier: MIT
// UTF-8, one character at a time, for every device that reads typed text or writes the
// code page's glyphs: the decoding (strict: no overlong forms, no surrogates, nothing past
// U+10FFFF) and the encoding, and which typed characters the code page can take. Each
// device decides itself what it does with what this leaves out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace con::utf8 {

struct Decoded {
  enum class Kind : std::uint8_t {
    Char,        // a whole character in `c`
    Invalid,     // no character: `length` bytes are to be dropped, the next one starts afresh
    Incomplete,  // a character's start whose rest has not come (yet): `length` bytes so far
  };
  Kind kind = Kind::Invalid;
  std::size_t length = 1;
  char32_t c = 0;
};

// The character at the start of `bytes` (not empty).
Decoded decode(std::string_view bytes);

// The UTF-8 bytes of `c` (at most U+10FFFF) into `out`, which has room for four; how many
// there are. Inline: the renderer encodes a glyph for every cell it sends.
inline std::size_t encode(char32_t c, char* out) {
  auto byte = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
  if (c < 0x80) {
    out[0] = byte(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = byte(0xC0 | (c >> 6));
    out[1] = byte(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = byte(0xE0 | (c >> 12));
    out[1] = byte(0x80 | ((c >> 6) & 0x3F));
    out[2] = byte(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = byte(0xF0 | (c >> 18));
  out[1] = byte(0x80 | ((c >> 12) & 0x3F));
  out[2] = byte(0x80 | ((c >> 6) & 0x3F));
  out[3] = byte(0x80 | (c & 0x3F));
  return 4;
}
void append(std::string& out, char32_t c);

// The code page 437 character that typing `c` gives: printable ASCII as itself, and from
// U+00A0 on what the code page has. Controls (C0, Delete, C1) are none: they are keys,
// whatever a device makes of them.
std::optional<std::uint8_t> typed_character(char32_t c);

}  // namespace con::utf8
