// SPDX-License-Identifier: MIT
// Control characters made visible in a message.
#include "console/escaped.h"

#include <cstdint>

namespace con {

namespace {

void hex(std::string& out, std::uint8_t b) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[b >> 4];
  out += kDigits[b & 0xF];
}

// The length of the valid UTF-8 character at the start of `text`, 0 if there is none.
std::size_t character_length(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  const std::size_t length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || length > text.size()) return 0;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    c = c << 6 | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are no characters.
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b < 0x80) {
      if (b == 0x1B)
        out += "\\e";
      else if (b == '\\')
        out += "\\\\";
      else if (b < 0x20 || b == 0x7F)
        hex(out, b);
      else
        out += static_cast<char>(b);
      ++i;
      continue;
    }
    const std::size_t length = character_length(text.substr(i));
    if (length == 0) {
      hex(out, b);
      ++i;
      continue;
    }
    if (length == 2 && b == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) < 0xA0) {
      out += "\\u00";  // a C1 control, U+0080 to U+009F
      const auto low = static_cast<std::uint8_t>(0x80 | (text[i + 1] & 0x3F));
      static constexpr char kDigits[] = "0123456789abcdef";
      out += kDigits[low >> 4];
      out += kDigits[low & 0xF];
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

}  // namespace con
