// SPDX-License-Identifier: MIT
// UTF-8 one character at a time: what is a character, what is broken and how much of it is
// dropped, what is only a start; the bytes of each glyph; what typing a character gives.
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"

namespace con {
namespace {

using Kind = utf8::Decoded::Kind;

// The length is at least 1 in every case, so a reader that drops that many bytes always moves on.
// A sequence with all its continuation bytes but a forbidden value is dropped whole, as with the 3
// bytes of a surrogate. One that is cut short is dropped only up to the byte that cuts it: E2 95
// 'a' drops 2 and leaves the 'a' to be decoded next. Incomplete differs from Invalid in that more
// bytes could still finish the character.
TEST(Utf8Test, DecodesOneCharacterOrSaysHowMuchToDrop) {
  const struct {
    const char* name;
    std::string bytes;
    Kind kind;
    std::size_t length;
    // Compared only for Kind::Char; the zeros in the other rows are fillers and promise nothing
    // about the decoded value.
    char32_t c;
  } cases[] = {
      {"ASCII", "a\xC3", Kind::Char, 1, U'a'},
      {"a control is a character too", "\x1b", Kind::Char, 1, 0x1B},
      {"two bytes", "\xC3\xB1x", Kind::Char, 2, U'ñ'},
      {"three bytes", "\xE2\x95\x94", Kind::Char, 3, U'╔'},
      {"four bytes", "\xF0\x9F\x82\xA1", Kind::Char, 4, 0x1F0A1},
      {"the last character there is", "\xF4\x8F\xBF\xBF", Kind::Char, 4, 0x10FFFF},
      {"a C1 control, decoded all the same", "\xC2\x85", Kind::Char, 2, 0x85},
      {"a stray continuation byte", "\x80" "a", Kind::Invalid, 1, 0},
      {"no lead byte at all", "\xFF", Kind::Invalid, 1, 0},
      {"an overlong lead of two bytes", "\xC0\xAF", Kind::Invalid, 1, 0},
      {"an overlong form of three bytes", "\xE0\x80\xAF", Kind::Invalid, 3, 0},
      {"an overlong form of four bytes", "\xF0\x80\x80\xAF", Kind::Invalid, 4, 0},
      {"a surrogate", "\xED\xA0\x80", Kind::Invalid, 3, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", Kind::Invalid, 4, 0},
      {"a lead past U+10FFFF", "\xF5\x80\x80\x80", Kind::Invalid, 1, 0},
      {"cut by a new character: it starts afresh", "\xE2\x95" "a", Kind::Invalid, 2, 0},
      {"cut by a new lead", "\xC3\xC3\xB1", Kind::Invalid, 1, 0},
      {"only the lead so far", "\xE2", Kind::Incomplete, 1, 0},
      {"two of four so far", "\xF0\x9F", Kind::Incomplete, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const utf8::Decoded d = utf8::decode(c.bytes);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.length, c.length);
    if (c.kind == Kind::Char) EXPECT_EQ(d.c, c.c);
  }
}

// Covers all 256 codes, the control range included, since those have glyphs too. Comparing the
// length with the whole encoding shows that no byte is left over.
TEST(Utf8Test, EveryGlyphOfTheCodePageEncodesAndDecodesBack) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const char32_t glyph = cp437_glyph(static_cast<std::uint8_t>(code));
    std::string bytes;
    utf8::append(bytes, glyph);
    const utf8::Decoded d = utf8::decode(bytes);
    EXPECT_EQ(d.kind, Kind::Char);
    EXPECT_EQ(d.length, bytes.size());
    EXPECT_EQ(d.c, glyph);
  }
}

// The values sit on both sides of each change of length: 7F and 80, 7FF and 800, FFFF and 10000.
// For ñ, U+00F1, the top bits 00011 go into C3 and the low six, 110001, into B1.
TEST(Utf8Test, EncodesAtEachLength) {
  const struct {
    char32_t c;
    std::string bytes;
  } cases[] = {
      {U'a', "a"}, {0x7F, "\x7F"}, {0x80, "\xC2\x80"}, {U'ñ', "\xC3\xB1"}, {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"}, {U'█', "\xE2\x96\x88"}, {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    std::string bytes;
    utf8::append(bytes, c.c);
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST(Utf8Test, TypingGivesPrintableCharactersOfTheCodePageOnly) {
  const struct {
    char32_t c;
    std::optional<std::uint8_t> code;
  } cases[] = {
      {U'a', 'a'},           {U' ', ' '},          {U'~', '~'},
      {U'ñ', 0xA4},          {U'Ñ', 0xA5},         {U'⌂', 0x7F},
      {U'█', 0xDB},          {0x00, std::nullopt}, {0x0D, std::nullopt},
      {0x1B, std::nullopt},  {0x7F, std::nullopt}, {0x85, std::nullopt},
      {0x9F, std::nullopt},  {0xA0, 0xFF},         {U'€', std::nullopt},
      {0x1F0A1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(utf8::typed_character(c.c), c.code);
  }
}

}  // namespace
}  // namespace con
