// SPDX-License-Identifier: MIT
// The synchronized-output probe: the report of mode 2026, and the answers of the start-up
// round trip read together.
#include "platform/terminal/sync_probe.h"

#include "platform/terminal/reply.h"
#include "platform/terminal/utf8_probe.h"

namespace con::term {

std::optional<bool> take_sync_report(std::string& bytes) {
  // A rejected match resumes the search one byte on, so a report of another mode does not hide a
  // later one of 2026.
  for (std::size_t at = bytes.find("\x1b[?"); at != std::string::npos;
       at = bytes.find("\x1b[?", at + 1)) {
    std::size_t i = at + 3;
    const std::size_t mode_at = i;
    const int mode = reply_number(bytes, i);
    if (i == mode_at || i >= bytes.size() || bytes[i] != ';') continue;
    const std::size_t value_at = ++i;
    const int value = reply_number(bytes, i);
    if (i == value_at || i + 1 >= bytes.size() || bytes[i] != '$' || bytes[i + 1] != 'y') continue;
    if (mode != 2026) continue;
    // `i` stands at the `$`, so the length runs through the `y`: in "a", Esc [ ? 2026 ; 2 $ y,
    // "b", `at` is 1 and `i` 10, and erasing 11 bytes leaves "ab".
    bytes.erase(at, i + 2 - at);
    return value == 1 || value == 2;
  }
  return std::nullopt;
}

bool ends_in_part_of_a_mode_report(std::string_view bytes) {
  const std::size_t esc = bytes.rfind('\x1b');
  if (esc == std::string_view::npos) return false;
  std::string_view rest = bytes.substr(esc + 1);
  // Esc [ ? digits ; digits $, each part possibly the last one come.
  for (const char want : {'[', '?'}) {
    if (rest.empty()) return true;
    if (rest[0] != want) return false;
    rest.remove_prefix(1);
  }
  std::size_t i = 0;
  reply_number(rest, i);
  if (i == rest.size()) return true;
  if (i == 0 || rest[i] != ';') return false;
  const std::size_t value_at = ++i;
  reply_number(rest, i);
  // True both right after the `;` and inside the value's digits.
  if (i == rest.size()) return true;
  return i > value_at && rest[i] == '$' && i + 1 == rest.size();
}

bool TerminalAnswers::feed(std::string_view bytes) {
  // Kept across calls, so a report split between two reads is found once its rest arrives.
  got_ += bytes;
  if (done_) return true;
  // Must come before the cursor check, which sets `done_`: later calls return early and look for
  // no report.
  if (!synchronized_) synchronized_ = take_sync_report(got_);
  if (const auto column = take_cursor_column(got_)) {
    done_ = true;
    if (utf8_asked_) utf8_ = *column == 2;
  }
  return done_;
}

bool TerminalAnswers::answer_begun() const {
  return ends_in_part_of_a_report(got_) || ends_in_part_of_a_mode_report(got_);
}

std::string TerminalAnswers::take_typed() {
  std::string typed;
  // Empties `got_` too, so taking it while an answer is half come would split that answer.
  typed.swap(got_);
  return typed;
}

}  // namespace con::term
