// The PC attribute byte on terminals of sixteen, eight and no colours, for all 256 bytes.
#include "screen/console/terminal/attribute.h"

#include <gtest/gtest.h>

#include <string>

namespace con::term {
namespace {

// The PC order is blue-green-red from bit 0; ANSI is red-green-blue.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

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

// The byte splits into foreground in bits 0 to 3, background in bits 4 to 6 and blink in bit 7.
// Byte 0x9E gives fg 14, bg 1, bright and blinking: {11, 4, false, true} on sixteen colours, {3,
// 4, true, true} on eight and {-1, -1, true, true} without colour.
TEST(AttributeTest, EveryByteOnEveryPalette) {
  for (int attr = 0; attr < 256; ++attr) {
    SCOPED_TRACE("attribute 0x" + std::to_string(attr));
    const int fg = attr & 15;
    const int bg = (attr >> 4) & 7;
    const bool blink = attr >= 128;
    const bool bright = fg >= 8;

    const Style sixteen = style_for(static_cast<std::uint8_t>(attr), Palette::Sixteen);
    // Sixteen colours carry brightness in the foreground number itself, 8 above the plain colour,
    // so the third field stays false; the eight-colour and colourless styles have no such number
    // and set that field instead.
    EXPECT_EQ(sixteen, (Style{kPcToAnsi[fg & 7] + (bright ? 8 : 0), kPcToAnsi[bg], false, blink}));

    const Style eight = style_for(static_cast<std::uint8_t>(attr), Palette::Eight);
    EXPECT_EQ(eight, (Style{kPcToAnsi[fg & 7], kPcToAnsi[bg], bright, blink}));

    const Style mono = style_for(static_cast<std::uint8_t>(attr), Palette::None);
    EXPECT_EQ(mono, (Style{-1, -1, bright, blink}));
  }
}

}  // namespace
}  // namespace con::term
