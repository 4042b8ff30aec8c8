// Bytes typed at a terminal to key presses: escape sequences from a table, UTF-8 to code
// page 437, Enter and Backspace in the console's codes. Time comes from outside, so the wait
// for the rest of a sequence is tested without sleeping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console/key.h"

namespace con::term {

class KeyDecoder {
 public:
  // How long bytes that begin a sequence wait for the rest before they count as they stand
  // (a lone Esc is then the Esc key). Terminals send a sequence in one go, so a person
  // never notices this wait, unlike curses' second.
  static constexpr std::int64_t kSequenceWaitMs = 10;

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
    enum class Kind { Key, Skip, Incomplete } kind;
    std::size_t length = 0;
    Key key{};
  };
  // Returns how many bytes were used up.
  std::size_t decode(bool expired, std::vector<Key>& out);
  Step step_at(std::size_t i, bool expired) const;
  Step escape_at(std::size_t i, bool expired) const;
  Step utf8_at(std::size_t i, bool expired) const;
  static Step control(std::uint8_t byte);

  bool utf8_;
  std::vector<Sequence> table_;
  std::string held_;               // bytes not yet decoded
  std::int64_t held_since_ms_ = 0;  // when the oldest of them arrived
  bool after_cr_ = false;           // the last byte was a CR (its LF is the same Enter)
};

}  // namespace con::term
