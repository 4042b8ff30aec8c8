// SPDX-License-Identifier: MIT
// Closed standard descriptors filled with /dev/null; terminals told from the rest.
#include "platform/native/standard_fds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace con::native {

void open_missing_standard_fds() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor: this one, as the ones below it are open.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) ::close(null);
  }
}

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace con::native
