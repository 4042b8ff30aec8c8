// SPDX-License-Identifier: MIT
// One key press as the console hands it to the game.
#pragma once

#include <cstdint>

namespace con {

// The control codes the console knows by name: as keys, and as the moves of the cursor that
// the game's text writes.
inline constexpr std::uint8_t kBell = 0x07;
inline constexpr std::uint8_t kBackspace = 0x08;
inline constexpr std::uint8_t kTab = 0x09;
inline constexpr std::uint8_t kLineFeed = 0x0A;
inline constexpr std::uint8_t kCarriageReturn = 0x0D;
inline constexpr std::uint8_t kEnter = kCarriageReturn;  // the key, as a terminal sends it
inline constexpr std::uint8_t kEscape = 0x1B;
inline constexpr std::uint8_t kDelete = 0x7F;  // what most terminals send for Backspace

struct Key {
  enum class Kind : std::uint8_t {
    Char,     // a character of code page 437 in `ch` (Enter is kEnter, Backspace kBackspace)
    Special,  // an arrow, function or editing key: one press for getch, ignored by line input
    End,      // end of input: no key will ever come again
  };
  Kind kind = Kind::End;
  std::uint8_t ch = 0;

  static Key character(std::uint8_t c) { return {Kind::Char, c}; }
  static Key special() { return {Kind::Special, 0}; }
  static Key end() { return {Kind::End, 0}; }
  bool is_end() const { return kind == Kind::End; }
};

}  // namespace con
