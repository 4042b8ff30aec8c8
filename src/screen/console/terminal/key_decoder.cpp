// The key decoder: a table of escape sequences, the shape of unknown ones, and UTF-8.
#include "screen/console/terminal/key_decoder.h"

#include <algorithm>

#include "screen/console/cp437.h"

namespace con::term {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kEnter = '\r';
constexpr std::uint8_t kBackspace = 0x08;
constexpr std::size_t kLongestUnknown = 32;  // an unknown sequence longer than this is noise

// The keys of xterm, VT220, rxvt and the Linux console, in normal and application modes.
// Every one is a single press for getch, ignored by line input; keypad Enter is Enter.
constexpr std::string_view kSpecials[] = {
    // arrows
    "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1bOA", "\x1bOB", "\x1bOC", "\x1bOD",
    // Home, End, keypad centre, Shift-Tab
    "\x1b[H", "\x1b[F", "\x1bOH", "\x1bOF", "\x1b[E", "\x1bOE", "\x1b[G", "\x1b[Z",
    // Home, Insert, Delete, End, PgUp, PgDn (VT220 and rxvt)
    "\x1b[1~", "\x1b[2~", "\x1b[3~", "\x1b[4~", "\x1b[5~", "\x1b[6~", "\x1b[7~", "\x1b[8~",
    // F1-F12
    "\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[11~", "\x1b[12~", "\x1b[13~", "\x1b[14~",
    "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~",
    "\x1b[24~",
    // F1-F5 of the Linux console
    "\x1b[[A", "\x1b[[B", "\x1b[[C", "\x1b[[D", "\x1b[[E",
};
constexpr std::string_view kKeypadEnter = "\x1bOM";

bool is_continuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

}  // namespace

KeyDecoder::KeyDecoder(bool utf8) : utf8_(utf8) {
  for (std::string_view s : kSpecials) table_.push_back({std::string(s), Key::special()});
  table_.push_back({std::string(kKeypadEnter), Key::character(kEnter)});
}

void KeyDecoder::add_sequence(std::string_view bytes, Key key) {
  if (bytes.size() < 2 || static_cast<std::uint8_t>(bytes[0]) != kEsc) return;
  auto same = [&](const Sequence& s) { return s.bytes == bytes; };
  if (std::none_of(table_.begin(), table_.end(), same))
    table_.push_back({std::string(bytes), key});
}

std::vector<Key> KeyDecoder::feed(std::string_view bytes, std::int64_t now_ms) {
  if (held_.empty()) held_since_ms_ = now_ms;
  held_.append(bytes);
  std::vector<Key> out;
  // Bytes still held after some were decoded began in this read: their wait starts now.
  if (decode(false, out) > 0) held_since_ms_ = now_ms;
  return out;
}

std::optional<std::int64_t> KeyDecoder::deadline() const {
  if (held_.empty()) return std::nullopt;
  return held_since_ms_ + kSequenceWaitMs;
}

std::vector<Key> KeyDecoder::tick(std::int64_t now_ms) {
  std::vector<Key> out;
  if (!held_.empty() && now_ms >= held_since_ms_ + kSequenceWaitMs) decode(true, out);
  return out;
}

std::vector<Key> KeyDecoder::finish() {
  std::vector<Key> out;
  decode(true, out);
  return out;
}

std::size_t KeyDecoder::decode(bool expired, std::vector<Key>& out) {
  std::size_t i = 0;
  while (i < held_.size()) {
    const Step step = step_at(i, expired);
    if (step.kind == Step::Kind::Incomplete) break;
    const bool lf_after_cr = after_cr_ && held_[i] == '\n';
    after_cr_ = held_[i] == '\r';
    if (step.kind == Step::Kind::Key && !lf_after_cr) out.push_back(step.key);
    i += step.length;
  }
  held_.erase(0, i);
  return i;
}

KeyDecoder::Step KeyDecoder::step_at(std::size_t i, bool expired) const {
  const auto b = static_cast<std::uint8_t>(held_[i]);
  if (b == kEsc) return escape_at(i, expired);
  if (b < 0x20 || b == 0x7F) return control(b);
  if (b < 0x80) return {Step::Kind::Key, 1, Key::character(b)};
  if (utf8_) return utf8_at(i, expired);
  if (auto ch = cp437_from_unicode(b)) return {Step::Kind::Key, 1, Key::character(*ch)};
  return {Step::Kind::Skip, 1};
}

KeyDecoder::Step KeyDecoder::control(std::uint8_t byte) {
  switch (byte) {
    case '\r':
    case '\n':
      return {Step::Kind::Key, 1, Key::character(kEnter)};
    case 0x7F:
    case 0x08:
      return {Step::Kind::Key, 1, Key::character(kBackspace)};
    default:
      // Ctrl-D among them: the line discipline decides what it means.
      return {Step::Kind::Key, 1, Key::character(byte)};
  }
}

KeyDecoder::Step KeyDecoder::escape_at(std::size_t i, bool expired) const {
  const std::string_view rest = std::string_view(held_).substr(i);
  const Sequence* best = nullptr;
  bool longer_possible = false;
  for (const Sequence& s : table_) {
    if (rest.starts_with(s.bytes)) {
      if (!best || s.bytes.size() > best->bytes.size()) best = &s;
    } else if (s.bytes.starts_with(rest)) {
      longer_possible = true;
    }
  }
  if (best) return {Step::Kind::Key, best->bytes.size(), best->key};
  const Step lone_esc{Step::Kind::Key, 1, Key::character(kEsc)};
  if (longer_possible) return expired ? lone_esc : Step{Step::Kind::Incomplete};
  if (rest.size() == 1) return expired ? lone_esc : Step{Step::Kind::Incomplete};

  // Not in the table but shaped like a key (modified arrows, keys of other terminals): one
  // press, so that none of its bytes is taken for typed text.
  if (rest[1] == 'O') {
    if (rest.size() < 3) return expired ? lone_esc : Step{Step::Kind::Incomplete};
    const auto final = static_cast<std::uint8_t>(rest[2]);
    if (final >= 0x20 && final < 0x7F) return {Step::Kind::Key, 3, Key::special()};
    return lone_esc;
  }
  if (rest[1] == '[') {
    // Parameters 0x30-0x3F, intermediates 0x20-0x2F, one final byte 0x40-0x7E.
    std::size_t n = 2;
    while (n < rest.size() && n <= kLongestUnknown) {
      const auto b = static_cast<std::uint8_t>(rest[n]);
      if (b >= 0x40 && b <= 0x7E) return {Step::Kind::Key, n + 1, Key::special()};
      if (b < 0x20 || b > 0x3F) return lone_esc;
      ++n;
    }
    if (n > kLongestUnknown) return lone_esc;
    return expired ? lone_esc : Step{Step::Kind::Incomplete};
  }
  return lone_esc;  // Esc, then the next key on its own (Alt held with a key)
}

KeyDecoder::Step KeyDecoder::utf8_at(std::size_t i, bool expired) const {
  const auto lead = static_cast<std::uint8_t>(held_[i]);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  } else {
    return {Step::Kind::Skip, 1};  // a stray continuation byte or no lead byte at all
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= held_.size()) {
      // The rest may still come; if it never does, the broken start is dropped.
      return expired ? Step{Step::Kind::Skip, k} : Step{Step::Kind::Incomplete};
    }
    const auto b = static_cast<std::uint8_t>(held_[i + k]);
    if (!is_continuation(b)) return {Step::Kind::Skip, k};  // the new byte starts afresh
    c = (c << 6) | (b & 0x3F);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = c >= least[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
  if (valid && c >= 0xA0) {  // U+0080-U+009F are controls, never typed
    if (auto ch = cp437_from_unicode(c)) return {Step::Kind::Key, length, Key::character(*ch)};
  }
  return {Step::Kind::Skip, length};
}

}  // namespace con::term
