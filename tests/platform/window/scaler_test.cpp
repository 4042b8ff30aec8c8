// SPDX-License-Identifier: MIT
// The window's geometry: the 4:3 box in windows of every shape, which source pixel each
// window pixel shows, and the part of a frame that changed.
#include "platform/window/scaler.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/raster.h"
#include "platform/window/picture.h"

namespace con::window {
namespace {

TEST(Letterbox, KeepsTheMonitorShapeCentredInBlack) {
  struct Case {
    int w, h;
    Box box;
  };
  const Case cases[] = {
      {720, 540, {0, 0, 720, 540}},      // the size the window opens at
      {1024, 768, {0, 0, 1024, 768}},    // 4:3 already
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {720, 800, {0, 130, 720, 540}},    // tall: bars above and below
      {721, 540, {0, 0, 720, 540}},      // one column over: the box stays whole pixels
      {3, 2, {0, 0, 2, 2}},
      {0, 540, {}},
      {720, -1, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(letterbox(c.w, c.h), c.box) << c.w << "x" << c.h;
}

TEST(SourceOf, ShowsThePixelUnderEachCentre) {
  // 400 rows shown as 540: every 20 source rows fill 27, seven of them twice.
  std::vector<int> twice;
  for (int y = 0; y < 540; ++y) {
    const int s = source_of(y, 540, 400);
    ASSERT_GE(s, 0);
    ASSERT_LT(s, 400);
    if (y > 0) {
      const int step = s - source_of(y - 1, 540, 400);
      ASSERT_TRUE(step == 0 || step == 1) << "row " << y;
      if (step == 0 && s < 20) twice.push_back(s);
    }
  }
  EXPECT_EQ(twice.size(), 7u);
  EXPECT_EQ(source_of(539, 540, 400), 399);
  // Same size: the identity; double size: each pixel twice; smaller: the nearest.
  for (int x = 0; x < 720; ++x) ASSERT_EQ(source_of(x, 720, 720), x);
  for (int x = 0; x < 1440; ++x) ASSERT_EQ(source_of(x, 1440, 720), x / 2);
  EXPECT_EQ(source_of(0, 360, 720), 1);
  EXPECT_EQ(source_of(359, 360, 720), 719);
}

std::vector<std::uint8_t> numbered_frame() {
  // Each pixel names its own position, so that a scaled pixel tells where it came from.
  std::vector<std::uint8_t> frame(raster::kFrameBytes);
  for (int y = 0; y < raster::kHeight; ++y)
    for (int x = 0; x < raster::kWidth; ++x) {
      std::uint8_t* p = frame.data() + 4 * (y * raster::kWidth + x);
      p[0] = static_cast<std::uint8_t>(x & 0xFF);
      p[1] = static_cast<std::uint8_t>(x >> 8);
      p[2] = static_cast<std::uint8_t>(y & 0xFF);
      p[3] = static_cast<std::uint8_t>(y >> 8);
    }
  return frame;
}

TEST(Scaler, EveryPixelComesFromItsSourceAndAPartMatchesTheWhole) {
  const auto frame = numbered_frame();
  for (auto [w, h] : {std::pair{720, 540}, std::pair{1024, 768}, std::pair{360, 270}}) {
    Scaler scaler;
    scaler.resize(w, h);
    std::vector<std::uint8_t> out(std::size_t{4} * w * h);
    scaler.scale(frame, out);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = out.data() + 4 * (y * w + x);
        ASSERT_EQ(p[0] | p[1] << 8, source_of(x, w, raster::kWidth)) << x << "," << y << " at " << w;
        ASSERT_EQ(p[2] | p[3] << 8, source_of(y, h, raster::kHeight)) << x << "," << y << " at " << w;
      }
    // A cell's part, scaled alone, is the same pixels as in the whole picture.
    const Box part = scaler.shown_from(Box{9 * 40, 8 * 25, 9, 8});
    ASSERT_GT(part.w, 0);
    std::vector<std::uint8_t> piece(std::size_t{4} * part.w * part.h);
    scaler.scale(frame, part, piece.data(), std::size_t{4} * part.w);
    for (int y = 0; y < part.h; ++y)
      for (int x = 0; x < part.w; ++x)
        for (int c = 0; c < 4; ++c)
          ASSERT_EQ(piece[4 * (y * part.w + x) + c], out[4 * ((part.y + y) * w + part.x + x) + c]);
    // ...and covers exactly the window pixels that show that cell.
    for (int x = 0; x < w; ++x) {
      const int s = source_of(x, w, raster::kWidth);
      ASSERT_EQ(s >= 360 && s < 369, x >= part.x && x < part.x + part.w) << x;
    }
  }
}

TEST(Difference, IsTheSmallestBoxAroundTheChangedPixels) {
  const auto before = numbered_frame();
  auto after = before;
  EXPECT_EQ(raster::changed_area(before, after), Box{});
  after[4 * (10 * raster::kWidth + 700) + 1] ^= 1;
  after[4 * (300 * raster::kWidth + 5)] ^= 1;
  EXPECT_EQ(raster::changed_area(before, after), (Box{5, 10, 696, 291}));
  auto last = before;
  last[raster::kFrameBytes - 1] ^= 1;
  EXPECT_EQ(raster::changed_area(before, last), (Box{raster::kWidth - 1, raster::kHeight - 1, 1, 1}));
}

}  // namespace
}  // namespace con::window
