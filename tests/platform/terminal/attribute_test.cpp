// SPDX-License-Identifier: MIT
// The PC attribute byte on terminals of direct colour, 256, sixteen, eight and no colours,
// for all 256 bytes; the VGA colours in the colour cube; which palette a terminal gets.
#include "platform/terminal/attribute.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/palette.h"

namespace con::term {
namespace {

// The PC order is blue-green-red from bit 0; ANSI is red-green-blue.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// An entry of xterm's 6x6x6 colour cube as the terminal draws it.
Rgb cube_rgb(int index) {
  static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
  // The cube starts at 16 and counts 36 a step of red, 6 of green, 1 of blue. Index 34 gives i =
  // 18, so steps 0, 3, 0 and the colour 0, 175, 0. Only 16 to 231 are valid: 232 would read past
  // the end of kLevel.
  const int i = index - 16;
  return {static_cast<std::uint8_t>(kLevel[i / 36]), static_cast<std::uint8_t>(kLevel[i / 6 % 6]),
          static_cast<std::uint8_t>(kLevel[i % 6])};
}

// The distance stays squared because only the order matters. The bytes are promoted to int before
// subtracting, so a negative difference is kept and the largest sum, 3 * 255 * 255, fits.
int distance(Rgb a, Rgb b) {
  const int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
  return r * r + g * g + bl * bl;
}

// Red and blue trade bits 0 and 2, and bit 3, the bright one, stays. Light blue 9 is 8 + 1 and
// becomes 8 + 4 = 12, while green, magenta and white keep their numbers.
TEST(AttributeTest, PcColoursTakeTheAnsiColourOfTheSameLook) {
  const struct {
    int pc;
    int ansi;
    const char* name;
  } cases[] = {
      {0, 0, "black"},       {1, 4, "blue"},           {2, 2, "green"},
      {3, 6, "cyan"},        {4, 1, "red"},            {5, 5, "magenta"},
      {6, 3, "brown"},       {7, 7, "light grey"},     {8, 8, "dark grey"},
      {9, 12, "light blue"}, {10, 10, "light green"},  {11, 14, "light cyan"},
      {12, 9, "light red"},  {13, 13, "light magenta"}, {14, 11, "yellow"},
      {15, 15, "white"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ansi_colour(c.pc), c.ansi);
  }
}

TEST(AttributeTest, VgaColoursTakeTheNearestEntryOfTheCube) {
  for (int pc = 0; pc < 16; ++pc) {
    SCOPED_TRACE("PC colour " + std::to_string(pc));
    const Rgb vga = kVgaPalette[static_cast<std::size_t>(pc)];
    int nearest = 16;
    // A full search gives the expected entry without relying on how cube_colour finds it. Strictly
    // less means that the lowest index would win a tie, and the colours below 16 are left out
    // because cube_rgb cannot take them.
    for (int i = 17; i < 232; ++i)
      if (distance(cube_rgb(i), vga) < distance(cube_rgb(nearest), vga)) nearest = i;
    const int index = cube_colour(pc);
    EXPECT_EQ(index, nearest);
    // The cube has no level near 0x55 (95 is the closest); every other VGA level is within
    // 5/255 of one.
    const Rgb got = cube_rgb(index);
    for (auto [want, have] : {std::pair{vga.r, got.r}, {vga.g, got.g}, {vga.b, got.b}})
      EXPECT_LE(std::abs(want - have), want == 0x55 ? 10 : 5);
  }
  EXPECT_EQ(cube_colour(2), 34);   // green #00AA00 as #00AF00
  EXPECT_EQ(cube_colour(1), 19);   // blue
  // #FF5555 takes steps 5, 1, 1: 16 + 180 + 6 + 1 = 203.
  EXPECT_EQ(cube_colour(12), 203);  // light red
  EXPECT_EQ(cube_colour(14), 227);  // yellow
}

// A direct-colour terminal reads numbers below its count of indexed colours as palette entries, so
// an RGB value that small has to move out of their range.
TEST(AttributeTest, DirectColourIsTheVgaValueAboveTheIndexedNumbers) {
  for (int pc = 0; pc < 16; ++pc) {
    SCOPED_TRACE("PC colour " + std::to_string(pc));
    const Rgb vga = kVgaPalette[static_cast<std::size_t>(pc)];
    const int exact = (vga.r << 16) | (vga.g << 8) | vga.b;
    for (int indexed : {8, 16, 256}) {
      const int rgb = direct_colour(pc, indexed);
      EXPECT_GE(rgb, indexed);
      // Adding 0x100 raises green by one step out of 255, enough to clear even 256 indexed
      // colours. Blue, 0x0000AA or 170, stays as it is against 8 or 16 but becomes 0x0001AA
      // against 256. Black is moved for all three counts.
      EXPECT_EQ(rgb, exact >= indexed ? exact : exact + 0x100);
    }
  }
  EXPECT_EQ(direct_colour(15), 0xFFFFFF);  // not 15, which would be #00000F
  EXPECT_EQ(direct_colour(0), 0x000100);
  EXPECT_EQ(direct_colour(1, 256), 0x0001AA);
}

TEST(AttributeTest, EveryByteOnEveryPalette) {
  for (int attr = 0; attr < 256; ++attr) {
    SCOPED_TRACE("attribute 0x" + std::to_string(attr));
    const auto a = static_cast<std::uint8_t>(attr);
    // Bits 0 to 3 are the foreground, 4 to 6 the background and 7 the blink, so a background has
    // no bright half. Byte 0x9E is yellow 14 on blue 1, blinking.
    const int fg = attr & 15;
    const int bg = (attr >> 4) & 7;
    const bool blink = attr >= 128;
    const bool bright = fg >= 8;

    EXPECT_EQ(style_for(a, Palette::Direct),
              (Style{direct_colour(fg), direct_colour(bg), false, blink}));
    EXPECT_EQ(style_for(a, Palette::Direct, 256),
              (Style{direct_colour(fg, 256), direct_colour(bg, 256), false, blink}));
    EXPECT_EQ(style_for(a, Palette::Cube), (Style{cube_colour(fg), cube_colour(bg), false, blink}));
    // With sixteen colours, brightness is part of the number: yellow 14 becomes 3 + 8 = 11 and
    // bold stays off.
    EXPECT_EQ(style_for(a, Palette::Sixteen),
              (Style{kPcToAnsi[fg & 7] + (bright ? 8 : 0), kPcToAnsi[bg], false, blink}));
    // Eight colours have no number for a bright foreground, so bold carries it: yellow is 3 with
    // bold. Without colours, bold and blink are all that remains of the byte.
    EXPECT_EQ(style_for(a, Palette::Eight), (Style{kPcToAnsi[fg & 7], kPcToAnsi[bg], bright, blink}));
    EXPECT_EQ(style_for(a, Palette::None), (Style{-1, -1, bright, blink}));
  }
}

// Each terminal is asked twice, for the VGA colours and for its own. Its own never go past
// sixteen, and on direct-colour terminals the ansi count decides between eight and sixteen. With
// 88 colours there is no 6x6x6 cube to index, so even the VGA request falls back to sixteen.
TEST(AttributeTest, EachTerminalGetsThePaletteItCanShow) {
  const struct {
    const char* terminal;
    int colours;
    bool rgb;
    int ansi;  // CO on direct-colour terminals
    Palette vga;
    Palette own;
  } cases[] = {
      {"xterm-direct", 0x1000000, true, 8, Palette::Direct, Palette::Eight},
      {"xterm-direct16", 0x1000000, true, 16, Palette::Direct, Palette::Sixteen},
      {"xterm-direct256", 0x1000000, true, 256, Palette::Direct, Palette::Sixteen},
      {"xterm-256color", 256, false, 0, Palette::Cube, Palette::Sixteen},
      {"xterm-88color", 88, false, 0, Palette::Sixteen, Palette::Sixteen},
      {"xterm-16color", 16, false, 0, Palette::Sixteen, Palette::Sixteen},
      {"xterm, linux, screen", 8, false, 0, Palette::Eight, Palette::Eight},
      {"vt100", -1, false, 0, Palette::None, Palette::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.terminal);
    EXPECT_EQ(palette_for(c.colours, c.rgb, c.ansi, true), c.vga);
    EXPECT_EQ(palette_for(c.colours, c.rgb, c.ansi, false), c.own);
  }
}

}  // namespace
}  // namespace con::term
