// SPDX-License-Identifier: MIT
// Standard error to /dev/null and back.
#include "platform/native/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace con::native {

int silence_stderr() noexcept {
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return -1;
  // Copied before dup2 replaces descriptor 2; if the copy fails, standard error stays untouched,
  // since nothing could bring it back.
  const int copy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (copy >= 0) ::dup2(null, STDERR_FILENO);
  ::close(null);
  return copy;
}

void restore_stderr(int& copy) noexcept {
  if (copy < 0) return;
  ::dup2(copy, STDERR_FILENO);
  ::close(copy);
  // A second restore then does nothing.
  copy = -1;
}

}  // namespace con::native
