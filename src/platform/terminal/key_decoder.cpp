// SPDX-License-Identifier: MIT
// The key decoder: a table of escape sequences, the shape of unknown ones, the terminal's
// answers and reports (dropped), and UTF-8.
#include "platform/terminal/key_decoder.h"

#include <algorithm>

#include "console/utf8.h"

namespace con::term {

namespace {

constexpr std::uint8_t kCan = 0x18;
constexpr std::uint8_t kSub = 0x1A;
// Eight-bit controls, which an ISO 8859-1 terminal may send instead of Esc and a letter.
constexpr std::uint8_t kSs3 = 0x8F;
constexpr std::uint8_t kCsi = 0x9B;
constexpr std::uint8_t kSt = 0x9C;
// A control sequence longer than this is noise (a device-attributes answer has about 40).
constexpr std::size_t kLongestSequence = 256;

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
// The numeric keypad in application mode (left on by an earlier program, or the terminal's
// own setting) sends Esc O and a letter for each key; they type what is printed on the key,
// as in numeric mode, so that 1, 2, 3 and Enter on the keypad answer every menu.
constexpr std::string_view kKeypadFinals = "pqrstuvwxyjklmnoX";
constexpr std::string_view kKeypadCharacters = "0123456789*+,-./=";

std::optional<std::uint8_t> keypad_character(std::uint8_t final) {
  const auto at = kKeypadFinals.find(static_cast<char>(final));
  if (at == std::string_view::npos) return std::nullopt;
  return static_cast<std::uint8_t>(kKeypadCharacters[at]);
}
constexpr std::string_view kX10Mouse = "\x1b[M";

bool is_final(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool is_parameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool is_intermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }

// Introducers of control strings: DCS, SOS, OSC, PM, APC (Esc P, X, ], ^, _).
bool starts_string(std::uint8_t second) {
  return second == 'P' || second == 'X' || second == ']' || second == '^' || second == '_';
}
bool starts_string_8bit(std::uint8_t b) {
  return b == 0x90 || b == 0x98 || b == 0x9D || b == 0x9E || b == 0x9F;
}

// Whether a whole control sequence, `body` being its parameters and intermediates, is an
// answer or report of the terminal rather than a key. None of these is a key anywhere,
// save xterm's Shift-F3, which has the bytes of a cursor position report.
bool is_report(std::string_view body, std::uint8_t final) {
  // A private marker (< = > ?) first: device attributes, mode and keyboard reports, mouse.
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') return true;
  if (final == 'y' && body.find('$') != std::string_view::npos) return true;  // a mode
  switch (final) {
    case 'R':  // the cursor position
      return body.find(';') != std::string_view::npos;
    case 'c':  // device attributes
    case 'n':  // device status
    case 't':  // window size and state
    case 'x':  // terminal parameters
      return true;
    case 'I':  // focus in and out
    case 'O':
      return body.empty();
    case 'M':  // mouse (rxvt's form with parameters; the X10 form is handled apart)
      return !body.empty();
    case '~':  // the marks around pasted text (the text itself is typed)
      return body == "200" || body == "201";
    default:
      return false;
  }
}

}  // namespace

KeyDecoder::KeyDecoder(bool utf8) : utf8_(utf8) {
  for (std::string_view s : kSpecials) table_.push_back({std::string(s), Key::special()});
  table_.push_back({std::string(kKeypadEnter), Key::character(kEnter)});
  for (const char final : kKeypadFinals)
    table_.push_back({std::string("\x1bO") + final,
                      Key::character(*keypad_character(static_cast<std::uint8_t>(final)))});
}

void KeyDecoder::add_sequence(std::string_view bytes, Key key) {
  if (bytes.size() < 2 || static_cast<std::uint8_t>(bytes[0]) != kEscape) return;
  auto same = [&](const Sequence& s) { return s.bytes == bytes; };
  if (std::none_of(table_.begin(), table_.end(), same))
    table_.push_back({std::string(bytes), key});
  if (bytes == kX10Mouse) x10_mouse_ = false;  // SCO's F1
}

std::vector<Key> KeyDecoder::feed(std::string_view bytes, std::int64_t now_ms) {
  // A control string whose end never came does not swallow what is typed later.
  if (in_string_ && held_.empty() && now_ms - last_ms_ > kReplyWaitMs) in_string_ = false;
  if (held_.empty()) held_since_ms_ = now_ms;
  last_ms_ = now_ms;
  held_.append(bytes);
  std::vector<Key> out;
  // Bytes still held after some were decoded began in this read: their wait starts now.
  if (decode(false, now_ms, out) > 0) held_since_ms_ = now_ms;
  return out;
}

std::optional<std::int64_t> KeyDecoder::deadline() const {
  if (held_.empty()) return std::nullopt;
  // A lone Esc, Esc O, part of a character or of an answer: over a slow link each may wait
  // as long for its next byte.
  return held_since_ms_ + kSequenceWaitMs;
}

std::vector<Key> KeyDecoder::tick(std::int64_t now_ms) {
  std::vector<Key> out;
  const auto due = deadline();
  if (due && now_ms >= *due) decode(true, now_ms, out);
  return out;
}

std::vector<Key> KeyDecoder::finish() {
  std::vector<Key> out;
  decode(true, last_ms_, out);
  in_string_ = false;
  return out;
}

std::size_t KeyDecoder::decode(bool expired, std::int64_t now_ms, std::vector<Key>& out) {
  std::size_t i = 0;
  while (i < held_.size()) {
    if (in_string_) {
      const auto used = string_at(i, expired);
      if (!used) break;
      i += *used;
      continue;
    }
    const Step step = step_at(i, expired);
    if (step.kind == Step::Kind::Incomplete) break;
    const bool lf_after_cr = after_cr_ && held_[i] == '\n' && now_ms - cr_ms_ <= kCrLfMs;
    after_cr_ = held_[i] == '\r';
    if (after_cr_) cr_ms_ = now_ms;
    if (step.kind == Step::Kind::Key && !lf_after_cr) out.push_back(step.key);
    if (step.kind == Step::Kind::String) in_string_ = true;
    i += step.length;
  }
  held_.erase(0, i);
  return i;
}

std::optional<std::size_t> KeyDecoder::string_at(std::size_t i, bool expired) {
  // Ended by BEL or ST (Esc \, or its eight-bit form), cancelled by CAN, SUB or another Esc.
  for (std::size_t j = i; j < held_.size(); ++j) {
    const auto b = static_cast<std::uint8_t>(held_[j]);
    if (b == kBell || b == kCan || b == kSub || (!utf8_ && b == kSt)) {
      in_string_ = false;
      return j + 1 - i;
    }
    if (b != kEscape) continue;
    if (j + 1 == held_.size() && !expired) {
      if (j == i) return std::nullopt;  // is it ST? The next read tells
      return j - i;
    }
    in_string_ = false;
    if (j + 1 == held_.size() || held_[j + 1] == '\\') return std::min(j + 2, held_.size()) - i;
    return j - i;  // the Esc begins something new
  }
  return held_.size() - i;  // the string goes on in the next read
}

KeyDecoder::Step KeyDecoder::step_at(std::size_t i, bool expired) const {
  const auto b = static_cast<std::uint8_t>(held_[i]);
  if (b == kEscape) return escape_at(i, expired);
  if (b < 0x20 || b == kDelete) return control(b);
  if (b < 0x80) return {Step::Kind::Key, 1, Key::character(b)};
  if (utf8_) return utf8_at(i, expired);
  if (b == kCsi) return control_sequence_at(i, 1, expired);
  if (starts_string_8bit(b)) return {Step::Kind::String, 1};
  if (b == kSs3) {
    if (i + 1 < held_.size()) {
      // The eight-bit form of Esc O: the keypad types here too.
      const auto final = static_cast<std::uint8_t>(held_[i + 1]);
      if (final == 'M') return {Step::Kind::Key, 2, Key::character(kEnter)};
      const auto ch = keypad_character(final);
      return {Step::Kind::Key, 2, ch ? Key::character(*ch) : Key::special()};
    }
    return expired ? Step{Step::Kind::Skip, 1} : Step{Step::Kind::Incomplete};
  }
  // ISO 8859-1: the byte is the character.
  if (auto ch = utf8::typed_character(b)) return {Step::Kind::Key, 1, Key::character(*ch)};
  return {Step::Kind::Skip, 1};
}

KeyDecoder::Step KeyDecoder::control(std::uint8_t byte) {
  switch (byte) {
    case kCarriageReturn:
    case kLineFeed:
      return {Step::Kind::Key, 1, Key::character(kEnter)};
    case kDelete:  // what most terminals send for Backspace
    case kBackspace:
      return {Step::Kind::Key, 1, Key::character(kBackspace)};
    default:
      // Ctrl-D among them: the line discipline decides what it means.
      return {Step::Kind::Key, 1, Key::character(byte)};
  }
}

const KeyDecoder::Sequence* KeyDecoder::longest_match(std::string_view rest,
                                                      bool& longer_possible) const {
  const Sequence* best = nullptr;
  for (const Sequence& s : table_) {
    if (rest.starts_with(s.bytes)) {
      if (!best || s.bytes.size() > best->bytes.size()) best = &s;
    } else if (s.bytes.starts_with(rest)) {
      longer_possible = true;
    }
  }
  return best;
}

KeyDecoder::Step KeyDecoder::escape_at(std::size_t i, bool expired) const {
  const std::string_view rest = std::string_view(held_).substr(i);
  const Step lone_esc{Step::Kind::Key, 1, Key::character(kEscape)};
  if (rest.size() == 1) return expired ? lone_esc : Step{Step::Kind::Incomplete};
  if (rest[1] == '[') return control_sequence_at(i, 2, expired);
  if (starts_string(static_cast<std::uint8_t>(rest[1]))) return {Step::Kind::String, 2};

  bool longer_possible = false;
  if (const Sequence* best = longest_match(rest, longer_possible))
    return {Step::Kind::Key, best->bytes.size(), best->key};
  if (longer_possible) return expired ? lone_esc : Step{Step::Kind::Incomplete};

  // Not in the table but shaped like a key (keys of other terminals): one press, so that
  // none of its bytes is taken for typed text.
  if (rest[1] == 'O') {
    if (rest.size() < 3) return expired ? lone_esc : Step{Step::Kind::Incomplete};
    const auto final = static_cast<std::uint8_t>(rest[2]);
    if (final >= 0x20 && final < 0x7F) return {Step::Kind::Key, 3, Key::special()};
    return lone_esc;
  }
  return lone_esc;  // Esc, then the next key on its own (Alt held with a key)
}

KeyDecoder::Step KeyDecoder::control_sequence_at(std::size_t i, std::size_t parameters,
                                                 bool expired) const {
  const std::string_view rest = std::string_view(held_).substr(i);
  const bool seven_bit = parameters == 2;
  const Step broken = seven_bit ? Step{Step::Kind::Key, 1, Key::character(kEscape)}
                                : Step{Step::Kind::Skip, 1};
  // Parameters 0x30-0x3F, intermediates 0x20-0x2F, one final byte 0x40-0x7E.
  std::size_t n = parameters;
  bool complete = false;
  while (n < rest.size()) {
    const auto b = static_cast<std::uint8_t>(rest[n]);
    if (is_final(b)) {
      complete = true;
      ++n;
      break;
    }
    // rxvt's shifted editing keys end in '$' (Esc [ 2 $); a mode report goes on with 'y'
    // and always has two parameters.
    const std::string_view so_far = rest.substr(parameters, n - parameters);
    if (b == '$' && so_far.find(';') == std::string_view::npos && !so_far.empty() &&
        (n + 1 == rest.size() || rest[n + 1] != 'y'))
      return {Step::Kind::Key, n + 1, Key::special()};
    if (!is_parameter(b) && !is_intermediate(b)) return broken;  // cut by a control byte
    if (++n >= kLongestSequence) return {Step::Kind::Skip, n};
  }

  if (complete) {
    const std::string_view body = rest.substr(parameters, n - 1 - parameters);
    const auto final = static_cast<std::uint8_t>(rest[n - 1]);
    const bool is_key = seven_bit && std::any_of(table_.begin(), table_.end(), [&](const Sequence& s) {
                          return s.bytes == rest.substr(0, n);
                        });
    // The terminal's own keys win over the reports that have no parameters.
    if (is_report(body, final) && !(body.empty() && is_key))
      return {Step::Kind::Skip, n};
    if (final == 'M' && body.empty() && x10_mouse_) {
      // X10 mouse: three raw bytes follow, button and position.
      if (rest.size() >= n + 3) return {Step::Kind::Skip, n + 3};
      return expired ? Step{Step::Kind::Skip, rest.size()} : Step{Step::Kind::Incomplete};
    }
  }
  if (seven_bit) {
    bool longer_possible = false;
    if (const Sequence* best = longest_match(rest, longer_possible))
      return {Step::Kind::Key, best->bytes.size(), best->key};
    if (longer_possible && !expired) return Step{Step::Kind::Incomplete};
  }
  // Not in the table but shaped like a key (modified arrows, keys of other terminals): one
  // press, so that none of its bytes is taken for typed text.
  if (complete) return {Step::Kind::Key, n, Key::special()};
  // Unfinished: an answer cut short is dropped whole once its wait is over.
  return expired ? Step{Step::Kind::Skip, rest.size()} : Step{Step::Kind::Incomplete};
}

KeyDecoder::Step KeyDecoder::utf8_at(std::size_t i, bool expired) const {
  const utf8::Decoded d = utf8::decode(std::string_view(held_).substr(i));
  switch (d.kind) {
    case utf8::Decoded::Kind::Incomplete:
      // The rest may still come; if it never does, the broken start is dropped.
      return expired ? Step{Step::Kind::Skip, d.length} : Step{Step::Kind::Incomplete};
    case utf8::Decoded::Kind::Invalid:
      return {Step::Kind::Skip, d.length};
    case utf8::Decoded::Kind::Char:
      break;
  }
  // The C1 controls (U+0080-U+009F) are never typed, nor what the code page lacks.
  if (auto ch = utf8::typed_character(d.c)) return {Step::Kind::Key, d.length, Key::character(*ch)};
  return {Step::Kind::Skip, d.length};
}

}  // namespace con::term
