// SPDX-License-Identifier: MIT
// Bytes typed at a terminal to key presses: escape sequences from a table, UTF-8 to code
// page 437, Enter and Backspace in the console's codes; the terminal's own answers and
// reports are dropped. Time comes from outside, so the waits are tested without sleeping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace con::term {

class KeyDecoder {
 public:
  // How long a begun control sequence or string waits for its next piece: a terminal's
  // answer may come in several reads over a slow link. An unfinished one is then dropped.
  static constexpr std::int64_t kReplyWaitMs = 100;
  // How long bytes that begin a key wait for the rest before they count as they stand (a
  // lone Esc is then the Esc key). A terminal sends a key in one go, but over a slow link
  // (SSH) the Esc of a sequence may come tens of milliseconds ahead of the rest, as far as
  // the pieces of an answer, and then the rest would be typed. The game has no use for a
  // lone Esc: it waits as long as an answer does, still far from curses' second.
  static constexpr std::int64_t kSequenceWaitMs = kReplyWaitMs;
  // A LF this soon after a CR (or in the same read) is the second half of the same Enter.
  static constexpr std::int64_t kCrLfMs = 5;

  // `utf8`: the terminal sends UTF-8; otherwise each byte is one ISO 8859-1 character.
  explicit KeyDecoder(bool utf8 = true);

  // One more sequence for a key (the terminal's own, from its description).
  void add_sequence(std::string_view bytes, Key key);

  // Decodes the bytes read at `now_ms` and returns the keys completed by them.
  std::vector<Key> feed(std::string_view bytes, std::int64_t now_ms);
  // When the bytes held back give up waiting, if any are held back.
  std::optional<std::int64_t> deadline() const;
  // At `now_ms`: held-back bytes whose deadline has come are decoded as they stand.
  std::vector<Key> tick(std::int64_t now_ms);
  // Input has ended: whatever is held back is decoded as it stands.
  std::vector<Key> finish();

 private:
  struct Sequence {
    std::string bytes;
    Key key;
  };
  struct Step {
    // Skip: bytes that are no key. String: the start of a control string, whose bytes up
    // to its terminator are skipped too.
    enum class Kind { Key, Skip, String, Incomplete } kind;
    std::size_t length = 0;
    Key key{};
  };
  // Returns how many bytes were used up.
  std::size_t decode(bool expired, std::int64_t now_ms, std::vector<Key>& out);
  // Inside a control string: how many bytes of it (and of its terminator) are here, and
  // whether it has ended; nullopt when the terminator's Esc is the last byte held.
  std::optional<std::size_t> string_at(std::size_t i, bool expired);
  // The longest sequence of the table `rest` begins with; whether a longer one may follow.
  const Sequence* longest_match(std::string_view rest, bool& longer_possible) const;
  Step step_at(std::size_t i, bool expired) const;
  Step escape_at(std::size_t i, bool expired) const;
  Step control_sequence_at(std::size_t i, std::size_t parameters, bool expired) const;
  Step utf8_at(std::size_t i, bool expired) const;
  static Step control(std::uint8_t byte);

  bool utf8_;
  std::vector<Sequence> table_;
  bool x10_mouse_ = true;          // Esc [ M starts a mouse report (no key of the terminal)
  std::string held_;               // bytes not yet decoded
  std::int64_t held_since_ms_ = 0;  // when the oldest of them arrived
  std::int64_t last_ms_ = 0;        // when the last bytes came
  bool in_string_ = false;          // inside a control string (OSC, DCS, ...): dropped
  bool after_cr_ = false;           // the last byte was a CR (a LF close behind is the same Enter)
  std::int64_t cr_ms_ = 0;          // when it came
};

}  // namespace con::term
