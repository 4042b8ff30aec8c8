// SPDX-License-Identifier: MIT
// The self-pipe's ends, its note from a handler and its take in the event loop.
#include "platform/native/self_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace con::native {

bool SelfPipe::open(std::string& error) {
  if (is_open()) return true;
  if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
    fds_[0] = fds_[1] = -1;
    error = std::string("no se puede crear una tuberia: ") + std::strerror(errno);
    return false;
  }
  return true;
}

void SelfPipe::close() {
  if (!is_open()) return;
  ::close(fds_[0]);
  ::close(fds_[1]);
  // Lets open() make a new pipe and a second close() do nothing.
  fds_[0] = fds_[1] = -1;
}

void SelfPipe::note(unsigned char byte) const noexcept {
  // A handler may interrupt code between a failed call and its look at errno, which the write
  // could change.
  const int saved_errno = errno;
  [[maybe_unused]] const ssize_t n = ::write(fds_[1], &byte, 1);
  errno = saved_errno;
}

std::vector<unsigned char> SelfPipe::take() const {
  std::vector<unsigned char> noted;
  unsigned char buffer[64];
  // 100 noted bytes come as 64, then 36; the next read finds the pipe empty and, being
  // non-blocking, fails at once instead of hanging, which ends the loop.
  for (;;) {
    const ssize_t n = ::read(fds_[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    noted.insert(noted.end(), buffer, buffer + n);
  }
  return noted;
}

}  // namespace con::native
