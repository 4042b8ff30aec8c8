// SPDX-License-Identifier: MIT
// The monotonic and calendar clocks.
#include "platform/native/clock.h"

#include <time.h>

namespace con::native {

std::int64_t monotonic_ns() noexcept {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::int64_t calendar_seconds() noexcept { return static_cast<std::int64_t>(::time(nullptr)); }

}  // namespace con::native
