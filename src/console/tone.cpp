// SPDX-License-Identifier: MIT
// Square-wave samples for the speaker's tones.
#include "console/tone.h"

#include <algorithm>
#include <cmath>

namespace con {

// Advances by a fraction of a period per sample, high below one half and low from there on.
void SquareWave::fill(int hz, std::span<std::int16_t> out) {
  if (hz <= 0) {
    std::fill(out.begin(), out.end(), std::int16_t{0});
    return;
  }
  const double step = static_cast<double>(hz) / sample_rate_;
  double phase = phase_;
  for (std::int16_t& sample : out) {
    sample = phase < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    phase += step;
    // Floor drops whole periods even when a step exceeds 1.
    phase -= std::floor(phase);
  }
  phase_ = phase;
}

}  // namespace con
