// SPDX-License-Identifier: MIT
// The UTF-8 probe: one character, a cursor position query, a short wait for the answer.
#include "screen/console/terminal/utf8_probe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>

#include "screen/console/pacing.h"
#include "screen/console/terminal/write_all.h"

namespace con::term {

namespace {

// CR, then e acute in UTF-8 (two printable ISO 8859-1 characters, never a C1 control, to a
// terminal that shows bytes), the position query, and the line wiped again.
constexpr std::string_view kProbe = "\r\xc3\xa9\x1b[6n\r\x1b[K";

std::int64_t monotonic_ms() { return monotonic_ns() / 1'000'000; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<int> take_cursor_column(std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    std::size_t i = at + 2;
    const std::size_t row = i;
    while (i < bytes.size() && is_digit(bytes[i])) ++i;
    if (i == row || i >= bytes.size() || bytes[i] != ';') continue;
    const std::size_t col = ++i;
    int column = 0;
    while (i < bytes.size() && is_digit(bytes[i]) && column < 100000)
      column = column * 10 + (bytes[i++] - '0');
    if (i == col || i >= bytes.size() || bytes[i] != 'R') continue;
    bytes.erase(at, i + 1 - at);
    return column;
  }
  return std::nullopt;
}

std::optional<bool> terminal_shows_utf8(int in_fd, int out_fd, int wait_ms, std::string& typed) {
  if (!write_all(out_fd, kProbe.data(), kProbe.size())) return std::nullopt;
  const std::int64_t deadline = monotonic_ms() + wait_ms;
  std::string got;
  for (;;) {
    if (const auto column = take_cursor_column(got)) {
      typed += got;
      return *column == 2;
    }
    const std::int64_t left = deadline - monotonic_ms();
    if (left <= 0) break;
    pollfd fd{in_fd, POLLIN, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(left));
    if (ready < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (ready <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(in_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  typed += got;  // a late answer is dropped by the key decoder
  return std::nullopt;
}

}  // namespace con::term
