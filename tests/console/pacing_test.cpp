// SPDX-License-Identifier: MIT
// The delays' timeline: drawing time does not add up, a key wait or a long stop restarts it.
#include "console/pacing.h"

#include <gtest/gtest.h>

namespace con {
namespace {

constexpr std::int64_t kMs = 1'000'000;

TEST(PacingTest, DrawingTimeDoesNotAddUpOverALongAnimation) {
  Pacing pacing;
  const std::int64_t start = 5'000 * kMs;
  std::int64_t now = start;
  std::int64_t deadline = 0;
  for (int frame = 0; frame < 1480; ++frame) {
    now += 3 * kMs;  // drawing the frame
    deadline = pacing.next_deadline(now, 20);
    now = deadline;  // the wait ends on time
  }
  // Only the drawing before the first delay counts; the rest is absorbed by the waits.
  EXPECT_EQ(deadline, start + 3 * kMs + 1480 * 20 * kMs);
}

TEST(PacingTest, EachDelayStartsAfreshWhenSomethingElseCameBetween) {
  const struct {
    const char* what;
    std::int64_t second_starts_at;  // the first delay ran 100 ms from 0 to its deadline
    bool key_wait_between;
    std::int64_t expected;
  } cases[] = {
      {"follows on at once", 100 * kMs, false, 200 * kMs},
      {"drawing took 30 ms", 130 * kMs, false, 200 * kMs},
      {"a key wait came between", 130 * kMs, true, 230 * kMs},
      {"behind by more than the lag allowed", 100 * kMs + Pacing::kMaxLagNs + 101 * kMs,
       false, 100 * kMs + Pacing::kMaxLagNs + 201 * kMs},
      {"behind, within the lag allowed", 250 * kMs, false, 200 * kMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pacing pacing;
    ASSERT_EQ(pacing.next_deadline(0, 100), 100 * kMs);
    if (c.key_wait_between) pacing.interrupt();
    EXPECT_EQ(pacing.next_deadline(c.second_starts_at, 100), c.expected);
  }
}

TEST(PacingTest, ZeroAndNegativeDelaysEndAtOnce) {
  Pacing pacing;
  const std::int64_t first = pacing.next_deadline(0, 500);
  EXPECT_LE(pacing.next_deadline(first + 2 * kMs, 0), first + 2 * kMs);
  EXPECT_LE(pacing.next_deadline(first + 4 * kMs, -5), first + 4 * kMs);
}

}  // namespace
}  // namespace con
