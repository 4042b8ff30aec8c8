// SPDX-License-Identifier: MIT
// Waiting for input on a few descriptors (the keys or lines, the signals' pipe) up to a
// deadline counted to the nanosecond.
#pragma once

#include <poll.h>
#include <signal.h>

#include <cstdint>

namespace con::native {

// The call that waits: ppoll, or a test's stand-in that fails.
using Poll = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);

// Waits up to `timeout_ns` (-1: no limit) for one of `fds`, and returns as ppoll does. A
// timeout in whole milliseconds would wake each frame up to 1 ms late.
int wait_for_input(pollfd* fds, nfds_t count, std::int64_t timeout_ns, Poll poll = ::ppoll);
// Whether a wait's answer for `fd` means a read will not block: data, the end, or an error
// the read then reports.
inline bool readable(const pollfd& fd) { return (fd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0; }

}  // namespace con::native
