// SPDX-License-Identifier: MIT
// A counter one thread wakes another with (an eventfd): not a condition variable, whose
// timed waits libfaketime, which the tests run under, wraps.
#pragma once

namespace con::native {

// A new counter's descriptor (closed on exec), -1 when the system gives none.
int counter_open() noexcept;
void counter_close(int fd) noexcept;
// A second descriptor of the same counter, for a thread that may outlive the waiter.
int counter_share(int fd) noexcept;
// Wakes whoever waits on it.
void counter_add(int fd) noexcept;
// Sleeps until the counter was added to (or a signal came), and takes what was added.
// False on any other error: the wait cannot be kept.
bool counter_take(int fd) noexcept;
// Whether the counter is added to within `ms` milliseconds (signals do not cut it short).
bool counter_within(int fd, int ms) noexcept;

}  // namespace con::native
