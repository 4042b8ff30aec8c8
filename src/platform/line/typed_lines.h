// SPDX-License-Identifier: MIT
// The answers of the line edition: bytes read from standard input (a terminal in its own line
// mode, a pipe, a file) become whole typed lines, and the lines the keys the game reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace con::line {

class TypedLines {
 public:
  // The longest line kept, in bytes; the rest of a longer one is dropped (the game itself
  // keeps 127 characters of a line).
  static constexpr std::size_t kMaxLineBytes = 4096;

  // `utf8`: the locale's characters are UTF-8; otherwise only ASCII is taken as typed.
  explicit TypedLines(bool utf8) : utf8_(utf8) {}

  // Bytes as they were read; a line ends at a line feed, a carriage return, or the two
  // together (one Enter, in one read or across two).
  void feed(std::string_view bytes);
  // The end of input: a last line without its line feed is still an answer, without Enter.
  void finish();
  bool finished() const { return finished_; }

  // For a line being read: the next character of the oldest line, then its Enter.
  std::optional<Key> next_key();
  // For a pause that waits for any key: a whole line (or what a read left of it), answered
  // by its first character, or by Enter when it is empty.
  std::optional<Key> next_line();
  // Takes the oldest line away if it is this one character alone (blanks around it, its
  // Enter or not), not yet begun: a request to the edition itself, which the game never sees.
  bool take_alone(std::uint8_t ch);
  // No key will come again: input is over and every line has been taken.
  bool ended() const { return finished_ && lines_.empty(); }

 private:
  void end_line(bool with_enter);

  bool utf8_;
  bool finished_ = false;
  bool after_cr_ = false;  // the last byte fed was a carriage return
  std::string partial_;  // the bytes of the line being typed
  std::deque<std::vector<Key>> lines_;  // whole lines waiting, each with its Enter
  std::size_t taken_ = 0;               // keys already taken from the oldest one
};

}  // namespace con::line
