// SPDX-License-Identifier: MIT
// write() until everything is written, with async-signal-safe calls only; on the way out
// without blocking, against a deadline.
#include "platform/native/write_all.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/native/clock.h"

namespace con::native {

namespace {

// 0 while writes may wait for as long as the terminal takes.
std::atomic<std::int64_t> g_deadline_ns{0};
std::atomic<bool> g_cut_short{false};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "set by signal handlers");

// The rest of the bytes without blocking, waiting for room until `deadline_ns`. The
// descriptor's own flags are put back: its open file is shared with the shell.
bool write_until(int fd, const char* p, std::size_t n, std::int64_t deadline_ns) noexcept {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  const bool was_blocking = (flags & O_NONBLOCK) == 0;
  if (was_blocking && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
  bool written = true;
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    const std::int64_t left_ns = deadline_ns - monotonic_ns();
    if (w == 0 || errno != EAGAIN || left_ns <= 0) {
      written = false;
      break;
    }
    pollfd room{fd, POLLOUT, 0};
    ::poll(&room, 1, static_cast<int>((left_ns + 999'999) / 1'000'000));  // EINTR: look again
  }
  if (was_blocking) ::fcntl(fd, F_SETFL, flags);
  if (!written) g_cut_short = true;
  return written;
}

}  // namespace

bool write_all(int fd, const char* p, std::size_t n) noexcept {
  while (n > 0) {
    // An ending signal interrupts a blocked write (its handler does not restart it), or
    // cuts a partial one short: the rest goes against the way out's deadline.
    if (const std::int64_t deadline = g_deadline_ns.load(); deadline != 0)
      return write_until(fd, p, n, deadline);
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;  // the terminal is gone: nothing more to show
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

void end_writes_soon() noexcept {
  std::int64_t none = 0;
  g_deadline_ns.compare_exchange_strong(none, monotonic_ns() + std::int64_t{kWayOutWaitMs} * 1'000'000);
}

bool writes_cut_short() noexcept { return g_cut_short.load(); }

}  // namespace con::native
