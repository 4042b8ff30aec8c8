// SPDX-License-Identifier: MIT
// Typed lines into keys: UTF-8 (or ASCII) decoded into code page 437, controls left out.
#include "platform/line/typed_lines.h"

#include <cstdint>

#include "console/utf8.h"

namespace con::line {

namespace {

// One byte of a line below 0x80: the characters and the two editing controls a line may
// carry; every other control is left out (a Ctrl-D inside a line of a file is no end).
std::optional<Key> ascii_key(std::uint8_t b) {
  if (b == kBackspace || b == kDelete) return Key::character(kBackspace);
  if (b == kTab) return Key::character(b);
  if (const auto ch = utf8::typed_character(b)) return Key::character(*ch);
  return std::nullopt;
}

// The keys of one line's bytes. A byte sequence that is no UTF-8 character, or a character
// the code page lacks, types nothing.
std::vector<Key> keys_of(std::string_view bytes, bool utf8) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    if (lead < 0x80) {
      if (const auto key = ascii_key(lead)) keys.push_back(*key);
      ++i;
      continue;
    }
    if (!utf8) {
      ++i;
      continue;
    }
    // A line is whole: a character cut short at its end is as broken as any other.
    const utf8::Decoded d = utf8::decode(bytes.substr(i));
    i += d.length;
    if (d.kind != utf8::Decoded::Kind::Char) continue;
    if (const auto code = utf8::typed_character(d.c)) keys.push_back(Key::character(*code));
  }
  return keys;
}

}  // namespace

void TypedLines::feed(std::string_view bytes) {
  if (finished_) return;
  for (char b : bytes) {
    // A line ends at CR, at LF, or at both together (a file written elsewhere, a terminal
    // that sends CR for Enter): CR LF is one Enter, also when a read ends between the two.
    const bool after_cr = after_cr_;
    after_cr_ = b == '\r';
    if (b == '\n' && after_cr) continue;
    if (b == '\n' || b == '\r') {
      end_line(true);
    } else if (partial_.size() < kMaxLineBytes) {
      partial_ += b;
    }
  }
}

void TypedLines::finish() {
  if (finished_) return;
  if (!partial_.empty()) end_line(false);
  finished_ = true;
}

void TypedLines::end_line(bool with_enter) {
  std::vector<Key> keys = keys_of(partial_, utf8_);
  partial_.clear();
  if (with_enter) keys.push_back(Key::character(kEnter));
  if (!keys.empty()) lines_.push_back(std::move(keys));
}

std::optional<Key> TypedLines::next_key() {
  if (lines_.empty()) return std::nullopt;
  const Key key = lines_.front()[taken_++];
  if (taken_ == lines_.front().size()) {
    lines_.pop_front();
    taken_ = 0;
  }
  return key;
}

std::optional<Key> TypedLines::next_line() {
  if (lines_.empty()) return std::nullopt;
  const Key key = lines_.front()[taken_];
  lines_.pop_front();
  taken_ = 0;
  return key;
}

}  // namespace con::line

namespace con::line {

bool TypedLines::take_alone(std::uint8_t ch) {
  if (lines_.empty() || taken_ != 0) return false;
  int found = 0;
  for (const Key& key : lines_.front()) {
    if (key.kind != Key::Kind::Char) return false;
    if (key.ch == ch) {
      ++found;
    } else if (key.ch != ' ' && key.ch != kEnter) {
      return false;
    }
  }
  if (found != 1) return false;
  lines_.pop_front();
  return true;
}

}  // namespace con::line
