// SPDX-License-Identifier: MIT
// Code page 437 glyphs, the typed characters that map back to it, and the stand-ins.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace con {
namespace {

// The rows mix frame pieces, card suits, letters and the awkward codes: 0x01, 0x1F and 0x7F have
// visible glyphs although they are control codes in ASCII, while 0x00 and 0xFF both draw a blank.
TEST(Cp437Test, GlyphsTheGameDraws) {
  const struct {
    std::uint8_t code;
    char32_t glyph;
  } cases[] = {
      {0xC9, U'╔'}, {0xCD, U'═'}, {0xBB, U'╗'}, {0xBA, U'║'}, {0xC8, U'╚'}, {0xBC, U'╝'},
      {0xCC, U'╠'}, {0xB9, U'╣'}, {0xCB, U'╦'}, {0xCA, U'╩'}, {0xCE, U'╬'}, {0xDA, U'┌'},
      {0xC4, U'─'}, {0xBF, U'┐'}, {0xB3, U'│'}, {0xC0, U'└'}, {0xD9, U'┘'}, {0xDB, U'█'},
      {0x03, U'♥'}, {0x04, U'♦'}, {0x05, U'♣'}, {0x06, U'♠'}, {'A', U'A'},  {' ', U' '},
      {0xA4, U'ñ'}, {0xA5, U'Ñ'}, {0xB0, U'░'}, {0xE1, U'ß'}, {0xFE, U'■'}, {0x7F, U'⌂'},
      {0x00, U' '}, {0xFF, U' '}, {0x01, U'☺'}, {0x1F, U'▼'}, {0x9E, U'₧'}, {0xF9, U'∙'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    EXPECT_EQ(cp437_glyph(c.code), c.glyph);
  }
}

TEST(Cp437Test, EveryGlyphIsPrintableAndAllButTheBlanksDistinct) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int a = 0; a < 256; ++a) {
    SCOPED_TRACE("code " + std::to_string(a));
    const char32_t g = cp437_glyph(static_cast<std::uint8_t>(a));
    EXPECT_GE(g, U' ');
    // The check above already rules out 0x00 to 0x1F; this one rules out DEL and the range 0x80 to
    // 0x9F.
    EXPECT_FALSE(g >= 0x7F && g < 0xA0) << "a control character";
    // Starting at a + 1 compares each pair once. A blank at a skips the loop, since several codes
    // may share the space.
    for (int b = a + 1; b < 256 && g != U' '; ++b)
      EXPECT_NE(g, cp437_glyph(static_cast<std::uint8_t>(b))) << "same as code " << b;
  }
}

TEST(Cp437Test, TypedCharactersMapBackWhereTheCodePageHasThem) {
  const struct {
    char32_t typed;
    int code;  // -1: not in the code page
  } cases[] = {
      {U'a', 'a'},   {U'~', '~'},   {U'ñ', 0xA4}, {U'Ñ', 0xA5}, {U'é', 0x82}, {U'É', 0x90},
      {U'ü', 0x81},  {U'¿', 0xA8},  {U'¡', 0xAD}, {U'á', 0xA0}, {U'ú', 0xA3}, {U'£', 0x9C},
      {U'\u00A0', 0xFF}, {U'Á', -1}, {U'€', -1},   {U'ö', 0x94}, {U'😀', -1}, {U'\t', -1},
      {U'\x7F', -1}, {U'\u0085', -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned>(c.typed)));
    const auto got = cp437_from_unicode(c.typed);
    if (c.code < 0) {
      EXPECT_FALSE(got.has_value());
    } else {
      // ASSERT ends the test here, so the dereference below cannot meet an empty optional.
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, c.code);
    }
  }
  // 0xFF stays out because its glyph is the plain space, which 0x00 draws too; the table above
  // reaches 0xFF from U+00A0 instead.
  for (int code = 0x80; code < 0xFF; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    EXPECT_EQ(cp437_from_unicode(cp437_glyph(static_cast<std::uint8_t>(code))), code);
  }
}

TEST(Cp437Test, StandInsForTerminalsWithoutUnicode) {
  const struct {
    std::uint8_t code;
    // Zero means there is no line-drawing letter and only ascii can stand in. Double and single
    // lines share a letter: 0xCD and 0xC4 both give 'q', and only '=' against '-' tells them
    // apart.
    char line_drawing;
    char ascii;
  } cases[] = {
      {0xC9, 'l', '+'}, {0xDA, 'l', '+'}, {0xBB, 'k', '+'}, {0xC8, 'm', '+'}, {0xBC, 'j', '+'},
      {0xCD, 'q', '='}, {0xC4, 'q', '-'}, {0xBA, 'x', '|'}, {0xB3, 'x', '|'}, {0xCC, 't', '+'},
      {0xB9, 'u', '+'}, {0xCB, 'w', '+'}, {0xCA, 'v', '+'}, {0xCE, 'n', '+'}, {0xDB, '0', '#'},
      {0x03, 0, 'h'},   {0x04, 0, 'd'},   {0x05, 0, 'c'},   {0x06, 0, 's'},   {'K', 0, 'K'},
      {0xA5, 0, 'N'},   {0xB1, 'a', '%'}, {0xF8, 'f', 'o'}, {0x00, 0, ' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    const Fallback f = cp437_fallback(c.code);
    EXPECT_EQ(f.line_drawing, c.line_drawing);
    EXPECT_EQ(f.ascii, c.ascii);
  }
}

TEST(Cp437Test, EveryStandInIsPlainAsciiOrALineDrawingLetter) {
  // The letters curses knows in the VT100 line-drawing set and its extensions.
  const char* known = "lkmjqxtuvwn0a`f~g,+.-hiyz{|}";
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const Fallback f = cp437_fallback(static_cast<std::uint8_t>(code));
    EXPECT_GE(f.ascii, ' ');
    EXPECT_LE(f.ascii, '~');
    // strchr also finds the terminating null, so a zero would match without being one of the
    // letters.
    if (f.line_drawing != '\0') {
      EXPECT_NE(std::strchr(known, f.line_drawing), nullptr);
    }
  }
}

}  // namespace
}  // namespace con
