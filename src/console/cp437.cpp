// SPDX-License-Identifier: MIT
// The glyphs of code page 437 in Unicode, with line-drawing and ASCII stand-ins.
#include "console/cp437.h"

#include <array>
#include <string_view>

namespace con {

namespace {

// Codes 0x00-0x1F and 0x7F-0xFF; 0x20-0x7E are ASCII.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};

constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

constexpr char32_t kHouse = 0x2302;  // 0x7F

// Stand-ins, one character per code in each string: the line-drawing letter (a blank for
// none) and plain ASCII. Double lines fall back to single ones: the set has only those.
constexpr std::string_view kLineLow =
    "                "   // 00
    "+,      -.+,  -.";  // 10
constexpr std::string_view kAsciiLow =
    " oohdcs*#o#mfdd*"   // 00
    "><|!PS-|^v><L-^v";  // 10
constexpr std::string_view kLineHigh =
    "                "   // 80
    "            }   "   // 90
    "                "   // A0
    "aaaxuuukkuxkjjjk"   // B0
    "mvwtqnttmlvwtqnv"   // C0
    "vwwmmllnnjl0    "   // D0
    "   {            "   // E0
    " gzy    f~      ";  // F0
constexpr std::string_view kAsciiHigh =
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--?\?!<>"  // A0
    ":%#|++++++|+++++"   // B0
    "++++-++++++++=++"   // C0
    "+++++++++++#####"   // D0
    "aBGpSsutFOOd8fen"   // E0
    "=+><()/~o..vn2# ";  // F0
static_assert(kLineLow.size() == 32 && kAsciiLow.size() == 32);
static_assert(kLineHigh.size() == 128 && kAsciiHigh.size() == 128);

Fallback pair_at(std::string_view line, std::string_view ascii, std::size_t i) {
  return {line[i] == ' ' ? '\0' : line[i], ascii[i]};
}

}  // namespace

char32_t cp437_glyph(std::uint8_t ch) {
  if (ch < 0x20) return kLow[ch];
  if (ch < 0x7F) return ch;
  if (ch == 0x7F) return kHouse;
  if (ch == 0xFF) return ' ';  // a no-break space: some terminals mark it
  return kHigh[ch - 0x80];
}

std::optional<std::uint8_t> cp437_from_unicode(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
  if (c == kHouse) return 0x7F;
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  return std::nullopt;
}

Fallback cp437_fallback(std::uint8_t ch) {
  if (ch < 0x20) return pair_at(kLineLow, kAsciiLow, ch);
  if (ch < 0x7F) return {'\0', static_cast<char>(ch)};
  if (ch == 0x7F) return {'\0', '^'};
  return pair_at(kLineHigh, kAsciiHigh, ch - 0x80u);
}

}  // namespace con
