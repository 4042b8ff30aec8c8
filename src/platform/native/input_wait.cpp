// SPDX-License-Identifier: MIT
// ppoll with a timeout in nanoseconds.
#include "platform/native/input_wait.h"

#include <ctime>

namespace con::native {

int wait_for_input(pollfd* fds, nfds_t count, std::int64_t timeout_ns, Poll poll) {
  const timespec timeout{static_cast<time_t>(timeout_ns / 1'000'000'000),
                         static_cast<long>(timeout_ns % 1'000'000'000)};
  return poll(fds, count, timeout_ns < 0 ? nullptr : &timeout, nullptr);
}

}  // namespace con::native
