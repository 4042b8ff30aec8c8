// SPDX-License-Identifier: MIT
// One write to a terminal or a pipe, finished however many pieces the kernel takes it in, and
// cut short once the game is on its way out and the terminal no longer reads.
#pragma once

#include <cstddef>
#include <string_view>

namespace con::native {

// How long the way out waits, in all, for a terminal that takes no more bytes (a frozen
// terminal emulator): the screen's bytes are then given up, the game still ends at once.
constexpr int kWayOutWaitMs = 300;

// Writes all `n` bytes to `fd`, again after interrupted or partial writes. False when the
// terminal is gone, or when the way out's wait is over first. Async-signal-safe: a crash
// handler writes with it too.
bool write_all(int fd, const char* p, std::size_t n) noexcept;
inline bool write_all(int fd, std::string_view bytes) noexcept {
  return write_all(fd, bytes.data(), bytes.size());
}

// The game is ending: from the first call on, every write waits for the terminal at most
// until kWayOutWaitMs after it, and a write blocked meanwhile stops blocking. Async-signal-
// safe: the handlers of the ending signals call it, which interrupt a blocked write.
void end_writes_soon() noexcept;
// Whether some bytes were given up because the terminal did not take them in time.
bool writes_cut_short() noexcept;

}  // namespace con::native
