// SPDX-License-Identifier: MIT
// Deadlines of consecutive delays on one monotonic timeline.
#include "console/pacing.h"

#include <algorithm>

namespace con {

std::int64_t Pacing::next_deadline(std::int64_t now_ns, int ms) {
  if (chained_) now_ns = std::max(now_ns, last_deadline_ns_);
  if (anchored_) now_ns = anchor_ns_;
  anchored_ = false;
  // Widened before multiplying, since a 32-bit int would overflow past 2147 ms; a negative delay
  // counts as zero.
  const std::int64_t length = static_cast<std::int64_t>(std::max(ms, 0)) * 1'000'000;
  std::int64_t deadline = now_ns + length;
  // With the last deadline at 100 ms and a delay of 50, a call at 130 gives 150, but one at 500
  // lags too far and gives 550.
  if (chained_ && last_deadline_ns_ + length >= now_ns - kMaxLagNs)
    deadline = std::min(deadline, last_deadline_ns_ + length);
  chained_ = true;
  last_deadline_ns_ = deadline;
  return deadline;
}

void Pacing::anchor(std::int64_t now_ns) {
  // The first anchor holds until a delay uses it or interrupt() drops it.
  if (chained_ || anchored_) return;
  anchored_ = true;
  anchor_ns_ = now_ns;
}

std::int64_t Pacing::timeline_ns(std::int64_t now_ns) const {
  if (chained_) return last_deadline_ns_;
  return anchored_ ? anchor_ns_ : now_ns;
}

}  // namespace con
