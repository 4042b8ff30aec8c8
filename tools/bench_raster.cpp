// SPDX-License-Identifier: MIT
// Times the raster of a full frame: a table screen mid-hand drawn over and over, per frame
// mean and median in microseconds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "console/headless.h"
#include "console/raster.h"
#include "deck/nodo.h"
#include "support/scripted_game.h"

int main() {
  // Loading key, a game, bet 100: the table with both hands dealt, waiting at its prompt.
  con::HeadlessDevice device;
  device.set_calendar_second(0);
  device.type("k1\n100\n");
  testing_support::play_scripted(device);
  const con::Grid* screen = nullptr;
  for (const auto& e : device.timeline())
    if (e.screen && e.kind == con::Event::Kind::KeyWait) screen = e.screen.get();
  if (!screen) {
    std::fputs("bench_raster: the game showed no screen\n", stderr);
    return 1;
  }

  constexpr int kFrames = 2000;
  std::vector<std::uint8_t> rgba(con::raster::kFrameBytes);
  std::vector<double> us;
  us.reserve(kFrames);
  std::uint64_t sum = 0;  // keeps the frames from being optimised away
  for (int i = 0; i < kFrames; ++i) {
    const auto phase = con::raster::phase_at(i * 15, true);
    const auto t0 = std::chrono::steady_clock::now();
    con::raster::draw(*screen, phase, rgba);
    const auto t1 = std::chrono::steady_clock::now();
    sum += rgba[static_cast<std::size_t>(i) * 577 % rgba.size()];
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  double mean = 0;
  for (double v : us) mean += v;
  mean /= kFrames;
  std::sort(us.begin(), us.end());
  std::printf("raster of a full 720x400 frame: mean %.1f us, median %.1f us, max %.1f us"
              " (%d frames, checksum %llu)\n",
              mean, us[kFrames / 2], us.back(), kFrames, static_cast<unsigned long long>(sum));
  return 0;
}
