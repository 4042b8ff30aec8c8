// SPDX-License-Identifier: MIT
// write() until everything is written, with nothing but write() and errno.
#include "platform/terminal/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace con::term {

bool write_all(int fd, const char* p, std::size_t n) noexcept {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;  // the terminal is gone: nothing more to show
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace con::term
