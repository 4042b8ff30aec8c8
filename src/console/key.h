// SPDX-License-Identifier: MIT
// One key press as the console hands it to the game.
#pragma once

#include <cstdint>

namespace con {

struct Key {
  enum class Kind : std::uint8_t {
    Char,     // a character of code page 437 in `ch` (Enter is '\r', Backspace 0x08)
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
