// SPDX-License-Identifier: MIT
// Control characters made visible in a message.
#include "console/escaped.h"

#include <cstdint>

#include "console/utf8.h"

namespace con {

namespace {

// `prefix` and the two hex digits of `b`.
void hex(std::string& out, const char* prefix, std::uint8_t b) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += prefix;
  out += kDigits[b >> 4];
  out += kDigits[b & 0xF];
}

}  // namespace

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    const utf8::Decoded decoded = utf8::decode(text.substr(i));
    if (decoded.kind != utf8::Decoded::Kind::Char) {
      // Byte by byte: the next one may start a character of its own.
      hex(out, "\\x", b);
      ++i;
      continue;
    }
    const char32_t c = decoded.c;
    if (c == 0x1B)
      out += "\\e";
    else if (c == '\\')
      out += "\\\\";
    else if (c < 0x20 || c == 0x7F)
      hex(out, "\\x", b);
    else if (c >= 0x80 && c < 0xA0)
      hex(out, "\\u00", static_cast<std::uint8_t>(c));  // a C1 control
    else
      out.append(text.substr(i, decoded.length));
    i += decoded.length;
  }
  return out;
}

}  // namespace con
