// SPDX-License-Identifier: MIT
// The blink and cursor phases on the display's 70 Hz frame clock.
#include "console/phase.h"

#include <algorithm>

namespace con::raster {

namespace {

std::int64_t frame_at(std::int64_t elapsed_ms) {
  return std::max<std::int64_t>(elapsed_ms, 0) * kFramesPerSecond / 1000;
}

// The first whole millisecond at which frame `frame` has begun.
std::int64_t ms_of_frame(std::int64_t frame) {
  return (frame * 1000 + kFramesPerSecond - 1) / kFramesPerSecond;
}

}  // namespace

Phase phase_at(std::int64_t elapsed_ms, bool cursor) {
  const std::int64_t frame = frame_at(elapsed_ms);
  return {(frame / kBlinkFrames) % 2 == 0, cursor && (frame / kCursorFrames) % 2 == 0};
}

std::int64_t ms_to_next_phase(std::int64_t elapsed_ms, bool cursor) {
  // Every blink change is also a cursor change (32 = 2 x 16).
  const std::int64_t period = cursor ? kCursorFrames : kBlinkFrames;
  const std::int64_t next = (frame_at(elapsed_ms) / period + 1) * period;
  return ms_of_frame(next) - elapsed_ms;
}

}  // namespace con::raster
