// SPDX-License-Identifier: MIT
// The start-up probe: one character (for UTF-8), the synchronized-output and cursor position
// queries, a short wait for the answers.
#include "platform/terminal/utf8_probe.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>

#include "platform/native/clock.h"
#include "platform/native/input_wait.h"
#include "platform/native/write_all.h"
#include "platform/terminal/reply.h"

namespace con::term {

namespace {

// CR, then e acute in UTF-8 (two printable ISO 8859-1 characters, never a C1 control, to a
// terminal that shows bytes); the mode's query, the position query, and the line wiped again.
constexpr std::string_view kUtf8Character = "\r\xc3\xa9";
constexpr std::string_view kPositionQuery = "\x1b[6n";
constexpr std::string_view kWipe = "\r\x1b[K";

std::int64_t monotonic_ms() { return native::monotonic_ns() / 1'000'000; }

}  // namespace

std::optional<int> take_cursor_column(std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    std::size_t i = at + 2;
    const std::size_t row = i;
    reply_number(bytes, i);
    if (i == row || i >= bytes.size() || bytes[i] != ';') continue;
    const std::size_t col = ++i;
    const int column = reply_number(bytes, i);
    // A column too large to read is no report.
    if (i == col || i >= bytes.size() || bytes[i] != 'R' || column >= kReplyNumberLimit) continue;
    bytes.erase(at, i + 1 - at);
    return column;
  }
  return std::nullopt;
}

bool ends_in_part_of_a_report(std::string_view bytes) {
  const std::size_t esc = bytes.rfind('\x1b');
  if (esc == std::string_view::npos) return false;
  std::string_view rest = bytes.substr(esc + 1);
  if (rest.empty()) return true;
  if (rest[0] != '[') return false;
  // Esc [ digits ; digits, each part possibly the last one come.
  std::size_t i = 1;
  reply_number(rest, i);
  if (i == rest.size()) return true;
  if (rest[i] != ';') return false;
  ++i;
  reply_number(rest, i);
  return i == rest.size();
}

TerminalAnswers ask_terminal(int in_fd, int out_fd, int wait_ms, bool utf8, std::string& typed) {
  TerminalAnswers answers(utf8);
  std::string query;
  if (utf8) query += kUtf8Character;
  query += kSyncQuery;
  query += kPositionQuery;
  if (utf8) query += kWipe;
  if (!native::write_all(out_fd, query.data(), query.size())) return answers;
  std::int64_t deadline = monotonic_ms() + wait_ms;
  bool extended = false;
  for (;;) {
    std::int64_t left = deadline - monotonic_ms();
    if (left <= 0 && !extended && answers.answer_begun()) {
      // The answer has begun (over a slow link its pieces may come far apart): its rest
      // gets one more wait, and the answer counts.
      extended = true;
      deadline += wait_ms;
      left = deadline - monotonic_ms();
    }
    if (left <= 0) break;
    pollfd fd{in_fd, POLLIN, 0};
    const int ready = native::wait_for_input(&fd, 1, left * 1'000'000);
    if (ready < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (ready < 0) break;
    if (ready == 0) continue;  // the wait is over, or it gets its second part
    char buffer[256];
    const ssize_t n = ::read(in_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    if (answers.feed(std::string_view(buffer, static_cast<std::size_t>(n)))) break;
  }
  // An answer later still is dropped by the key decoder.
  typed += answers.take_typed();
  return answers;
}

}  // namespace con::term
