// SPDX-License-Identifier: MIT
// What changes with time on a VGA text screen: the blink of characters and of the cursor,
// counted in frames of its 70 Hz display. Pure, and without the font: the session keeps the
// phases for every device that draws them.
#pragma once

#include <cstdint>

namespace con::raster {

// The display runs at 70 frames a second; frame n starts at n * 1000 / 70 ms (the card's
// 70.086 Hz rounded to the 70 the blink and cursor periods are counted in). The blink phase
// thus lasts 457.14 ms, the cursor's 228.57 ms.
inline constexpr std::int64_t kFramesPerSecond = 70;
inline constexpr std::int64_t kBlinkFrames = 32;
inline constexpr std::int64_t kCursorFrames = 16;

struct Phase {
  bool blink_shown = true;  // characters with the blink bit are drawn (else only background)
  bool cursor_on = false;   // the underline cursor is drawn at the grid's cursor
  bool operator==(const Phase&) const = default;
};

// The phase `elapsed_ms` after the screen was first shown. `cursor` is whether the cursor
// is shown at all (while a line is typed). Blink flips every 32 frames (457 ms), the cursor
// every 16 (229 ms).
Phase phase_at(std::int64_t elapsed_ms, bool cursor);

// Milliseconds from `elapsed_ms` until the phase next changes (for a device's wait).
std::int64_t ms_to_next_phase(std::int64_t elapsed_ms, bool cursor);

}  // namespace con::raster
