// SPDX-License-Identifier: MIT
// The system's clocks, as the native devices read them: the monotonic one their deadlines
// run on, and the calendar second that seeds the cards.
#pragma once

#include <cstdint>

namespace con::native {

// Nanoseconds on the monotonic clock. Async-signal-safe: the way out's writes read it.
std::int64_t monotonic_ns() noexcept;
// Seconds since the epoch on the calendar clock (which libfaketime may freeze in the tests).
std::int64_t calendar_seconds() noexcept;

}  // namespace con::native
