// SPDX-License-Identifier: MIT
// The line discipline behind cin and getchar.
#include "console/line_input.h"

#include "console/scribe.h"

namespace con {

namespace {
constexpr std::uint8_t kEndOfFile = 0x04;      // Ctrl-D
constexpr std::uint8_t kDosEndOfFile = 0x1A;   // Ctrl-Z, where it reaches us as a key
}  // namespace

Key LineInput::read_key() {
  if (Scribe* s = scribe()) s->awaiting_key();
  if (ended_) return Key::end();
  const Key key = session_.read_key(false);
  if (key.is_end()) ended_ = true;
  return key;
}

std::optional<LineInput::Line> LineInput::read_line() {
  if (Scribe* s = scribe()) s->answered();
  std::string text;
  while (!ended_) {
    const Key key = session_.read_key(true);
    if (key.is_end()) {
      ended_ = true;
      break;
    }
    if (key.kind != Key::Kind::Char) continue;  // arrows and function keys edit nothing
    const std::uint8_t ch = key.ch;
    if (ch == kEnter || ch == kLineFeed) {
      screen_.put_plain(kCarriageReturn);
      screen_.put_plain(kLineFeed);
      return Line{text, true};
    }
    if (ch == kBackspace) {
      if (!text.empty()) {
        text.pop_back();
        erase_last_echo();
      }
      continue;
    }
    if ((ch == kEndOfFile || ch == kDosEndOfFile) && text.empty()) {
      ended_ = true;
      break;
    }
    if (ch < 0x20 && ch != kTab) continue;  // other control keys are not typed text
    if (text.size() >= kMaxLine) continue;
    text += static_cast<char>(ch);
    screen_.put_plain(ch == kTab ? ' ' : ch);  // the echo, as plain output
  }
  if (text.empty()) return std::nullopt;
  return Line{text, false};
}

void LineInput::erase_last_echo() {
  // The echo may have wrapped onto the next row; step back across the wrap.
  int x = screen_.cursor_x() - 1;
  int y = screen_.cursor_y();
  if (x < 1) {
    if (y == 1) return;
    x = Grid::kCols;
    --y;
  }
  screen_.move_cursor(x, y);
  screen_.put_plain(' ');
  screen_.move_cursor(x, y);
}

}  // namespace con
