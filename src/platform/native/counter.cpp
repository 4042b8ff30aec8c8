// SPDX-License-Identifier: MIT
// The eventfd counter.
#include "platform/native/counter.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace con::native {

int counter_open() noexcept { return ::eventfd(0, EFD_CLOEXEC); }

void counter_close(int fd) noexcept {
  if (fd >= 0) ::close(fd);
}

// Both descriptors share one count, so closing either leaves the other usable; the copy is
// numbered 3 or higher, clear of the standard three.
int counter_share(int fd) noexcept { return ::fcntl(fd, F_DUPFD_CLOEXEC, 3); }

void counter_add(int fd) noexcept {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
}

bool counter_take(int fd) noexcept {
  // The read empties the counter: three adds before it give one wake-up with a count of 3, not
  // three.
  std::uint64_t count = 0;
  return ::read(fd, &count, sizeof count) >= 0 || errno == EINTR;
}

bool counter_within(int fd, int ms) noexcept {
  pollfd wait{fd, POLLIN, 0};
  int ready;
  while ((ready = ::poll(&wait, 1, ms)) < 0 && errno == EINTR) {
  }
  return ready > 0;
}

}  // namespace con::native
