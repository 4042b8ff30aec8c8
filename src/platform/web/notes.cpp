// SPDX-License-Identifier: MIT
// A call as one byte for what it is, then its arguments: numbers as 7 bits a byte, the low
// ones first, the high bit set on all but the last; texts as their length, then their bytes.
#include "platform/web/notes.h"

#include <cstdint>
#include <optional>

namespace con::web {

namespace {

enum Code : char {
  kWrite = 'w',
  kAnnounce = 'a',
  kAnswered = 'n',
  kAwaitingKey = 'k',
  kPause = 'p',
  kBeginDecoration = '(',
  kEndDecoration = ')',
  kReset = 'r',
};

// Positions and lengths are never below zero; a stray negative one is kept as zero.
unsigned natural(int n) { return n < 0 ? 0u : static_cast<unsigned>(n); }

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  char code() { return bytes_[at_++]; }
  std::optional<int> number() {
    std::uint32_t n = 0;
    for (int shift = 0; shift < 32 && at_ < bytes_.size(); shift += 7) {
      const auto byte = static_cast<std::uint8_t>(bytes_[at_++]);
      n |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return n > 0x7FFFFFFF ? std::nullopt : std::optional<int>(static_cast<int>(n));
    }
    return std::nullopt;
  }
  std::optional<std::string_view> text() {
    const std::optional<int> size = number();
    if (!size || static_cast<std::size_t>(*size) > bytes_.size() - at_) return std::nullopt;
    const std::string_view text = bytes_.substr(at_, static_cast<std::size_t>(*size));
    at_ += text.size();
    return text;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

void Notes::op(char code) { bytes_ += code; }

void Notes::number(unsigned n) {
  for (; n >= 0x80; n >>= 7) bytes_ += static_cast<char>(n & 0x7F | 0x80);
  bytes_ += static_cast<char>(n);
}

void Notes::text(std::string_view cp437) {
  number(static_cast<unsigned>(cp437.size()));
  bytes_ += cp437;
}

void Notes::write(int x, int y, std::string_view cp437, int end_x, int end_y) {
  op(kWrite);
  number(natural(x));
  number(natural(y));
  number(natural(end_x));
  number(natural(end_y));
  text(cp437);
}

void Notes::announce(std::string_view cp437) {
  op(kAnnounce);
  text(cp437);
}

void Notes::answered() { op(kAnswered); }
void Notes::awaiting_key() { op(kAwaitingKey); }

void Notes::pause(std::string_view lead, int ms) {
  op(kPause);
  number(natural(ms));
  text(lead);
}

void Notes::begin_decoration() { op(kBeginDecoration); }
void Notes::end_decoration() { op(kEndDecoration); }

// What was kept for the game before is of no use to the next.
void Notes::reset() {
  bytes_.clear();
  op(kReset);
}

void replay(std::string_view bytes, Scribe& scribe) {
  Reader in(bytes);
  while (!in.done()) {
    switch (in.code()) {
      case kWrite: {
        const auto x = in.number(), y = in.number(), end_x = in.number(), end_y = in.number();
        const auto text = in.text();
        if (!text || !x || !y || !end_x || !end_y) return;
        scribe.write(*x, *y, *text, *end_x, *end_y);
        break;
      }
      case kAnnounce: {
        const auto text = in.text();
        if (!text) return;
        scribe.announce(*text);
        break;
      }
      case kAnswered:
        scribe.answered();
        break;
      case kAwaitingKey:
        scribe.awaiting_key();
        break;
      case kPause: {
        const auto ms = in.number();
        const auto lead = in.text();
        if (!ms || !lead) return;
        scribe.pause(*lead, *ms);
        break;
      }
      case kBeginDecoration:
        scribe.begin_decoration();
        break;
      case kEndDecoration:
        scribe.end_decoration();
        break;
      case kReset:
        scribe.reset();
        break;
      default:
        return;  // not a call of ours: nothing after it can be read
    }
  }
}

}  // namespace con::web
