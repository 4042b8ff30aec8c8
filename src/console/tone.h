// SPDX-License-Identifier: MIT
// The PC speaker as samples: the frequency the game last asked for, shared with an audio
// thread, and the square wave that thread plays. No audio device: any device can feed these
// to its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

namespace con {

// Written by the game's thread, read by an audio thread; never waits.
class ToneFrequency {
 public:
  // A tone of `hz` from now on; 0 or less is silence. True when this starts a tone after
  // silence: an audio thread asleep in the silence is then to be woken.
  bool set(int hz) { return hz <= 0 ? (hz_.store(0), false) : hz_.exchange(hz) <= 0; }
  int get() const { return hz_.load(); }

 private:
  std::atomic<int> hz_{0};
};

// A square wave at the speaker's loudness. The phase runs on across buffers and frequency
// changes, so a new tone starts without a click.
class SquareWave {
 public:
  static constexpr std::int16_t kAmplitude = 8000;  // a quarter of full scale: loud, not harsh

  explicit SquareWave(int sample_rate) : sample_rate_(sample_rate) {}

  // The next `out.size()` samples of a tone of `hz`; silence (zeros) for 0 or less, which
  // leaves the phase where it was.
  void fill(int hz, std::span<std::int16_t> out);

 private:
  int sample_rate_;
  double phase_ = 0.0;  // where in the period the wave is, from 0 to 1
};

}  // namespace con
