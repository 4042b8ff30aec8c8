// SPDX-License-Identifier: MIT
// One write to a terminal, finished however many pieces the kernel takes it in.
#pragma once

#include <cstddef>

namespace con::term {

// Writes all `n` bytes to `fd`, again after interrupted or partial writes. False when the
// terminal is gone. Async-signal-safe: a crash handler writes with it too.
bool write_all(int fd, const char* p, std::size_t n) noexcept;

}  // namespace con::term
