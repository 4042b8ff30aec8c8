// SPDX-License-Identifier: MIT
// The speaker's samples: a square wave of the right period and loudness, its phase running
// on across buffers and tone changes, silence as zeros; and the frequency handed over.
#include "console/tone.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace con {
namespace {

constexpr std::int16_t kHigh = SquareWave::kAmplitude;
constexpr std::int16_t kLow = -SquareWave::kAmplitude;

// Lengths of the runs of equal samples, in order.
std::vector<int> runs(const std::vector<std::int16_t>& samples) {
  std::vector<int> lengths;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (i == 0 || samples[i] != samples[i - 1]) lengths.push_back(0);
    ++lengths.back();
  }
  return lengths;
}

TEST(SquareWaveTest, HalfPeriodsHighThenLowAtTheSpeakersLoudness) {
  // Where the step is a power of two the halves are exact; elsewhere the rounding of the
  // phase may move an edge by one sample, never more, and never drifts.
  const struct {
    int rate, hz;
    int half;  // samples in half a period
    bool exact;
  } cases[] = {{48000, 1500, 16, true}, {48000, 375, 64, true}, {8000, 2000, 2, true},
               {48000, 1000, 24, false}, {48000, 100, 240, false}, {44100, 441, 50, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz at " << c.rate);
    SquareWave wave(c.rate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(c.half * 40));
    wave.fill(c.hz, samples);
    EXPECT_EQ(samples.front(), kHigh);
    for (std::int16_t s : samples) ASSERT_TRUE(s == kHigh || s == kLow) << s;
    const std::vector<int> got = runs(samples);
    if (c.exact) {
      EXPECT_EQ(got, std::vector<int>(40, c.half));
      continue;
    }
    ASSERT_GE(got.size(), 39u);
    ASSERT_LE(got.size(), 41u);
    for (int run : std::span(got).first(got.size() - 1)) EXPECT_NEAR(run, c.half, 1);
  }
}

TEST(SquareWaveTest, ThePhaseRunsOnAcrossBuffersAndToneChanges) {
  // Buffers that cut a period anywhere make the same wave as one long buffer.
  SquareWave whole(48000), pieces(48000);
  std::vector<std::int16_t> one(480), two(480);
  whole.fill(700, one);
  pieces.fill(700, std::span(two).first(7));
  pieces.fill(700, std::span(two).subspan(7, 300));
  pieces.fill(700, std::span(two).subspan(307));
  EXPECT_EQ(one, two);

  // A new tone goes on from where the old one was in its period: after 10 samples of
  // 1500 Hz (phase 10/32) the rest of the high half at 3000 Hz (steps of 2/32) is 3 samples,
  // not the 8 of a fresh start.
  SquareWave wave(48000);
  std::vector<std::int16_t> first(10), second(48);
  wave.fill(1500, first);
  wave.fill(3000, second);
  EXPECT_EQ(second.front(), kHigh);
  EXPECT_EQ(runs(second), (std::vector<int>{3, 8, 8, 8, 8, 8, 5}));
}

TEST(SquareWaveTest, SilenceIsZerosAndKeepsThePhase) {
  SquareWave wave(48000), unbroken(48000);
  std::array<std::int16_t, 10> before{}, after{}, expected{};
  std::array<std::int16_t, 480> quiet;
  quiet.fill(123);
  wave.fill(1000, before);
  wave.fill(0, quiet);
  for (std::int16_t s : quiet) ASSERT_EQ(s, 0);
  wave.fill(-5, quiet);
  for (std::int16_t s : quiet) ASSERT_EQ(s, 0);
  wave.fill(1000, after);
  unbroken.fill(1000, before);
  unbroken.fill(1000, expected);
  EXPECT_EQ(after, expected);
}

TEST(ToneFrequencyTest, OnlyAToneAfterSilenceAsksToWakeTheAudioThread) {
  ToneFrequency hz;
  EXPECT_EQ(hz.get(), 0);
  EXPECT_TRUE(hz.set(440));
  EXPECT_FALSE(hz.set(880));  // a change of tone: the thread is awake already
  EXPECT_EQ(hz.get(), 880);
  EXPECT_FALSE(hz.set(0));
  EXPECT_EQ(hz.get(), 0);
  EXPECT_FALSE(hz.set(-3));
  EXPECT_EQ(hz.get(), 0);
  EXPECT_TRUE(hz.set(1));
}

}  // namespace
}  // namespace con
