// SPDX-License-Identifier: MIT
// Draws the icons of the desktop, of the installed page and of the window from the game's own
// screen: an ace of hearts dealt by the game's card drawing on the table's green, through the
// VGA raster, written as a square PNG, or (--cxx) as the C++ source of its pixels that the
// window edition is built with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "console/raster.h"
#include "deck/nodo.h"
#include "mesa/estado.h"
#include "screen/cartas.h"
#include "support/png.h"

namespace {

namespace raster = con::raster;

// The card's outline is 7 columns by 9 rows of cells; one more column of table around it
// makes a square of 8 x 9 = 72 pixels by 9 x 8 = 72.
constexpr int kSide = 72;
constexpr int kColumn = 2;  // the outline's column on the screen drawn
constexpr int kRow = 2;
constexpr int kGreen = 2;

// The screen with one card, as the game draws a player's further card.
std::vector<std::uint8_t> card_screen() {
  con::HeadlessDevice device;
  con::attach(device);
  con::textbackground(kGreen);
  con::clrscr();
  c = kColumn;
  f = kRow;
  pedirotraJ1();
  NODO as{1, 3, nullptr};  // ace of hearts
  impfigvalJ1(&as);
  std::vector<std::uint8_t> rgba(raster::kFrameBytes);
  raster::draw(con::screen(), raster::Phase{true, false}, rgba);
  return rgba;
}

// The kSide square around the card, centred on its white outline.
std::vector<std::uint8_t> crop_card(const std::vector<std::uint8_t>& screen) {
  int left = raster::kWidth, right = -1, top = raster::kHeight, bottom = -1;
  for (int y = 0; y < raster::kHeight; ++y) {
    for (int x = 0; x < raster::kWidth; ++x) {
      const std::uint8_t* p = &screen[(std::size_t{1} * y * raster::kWidth + x) * 4];
      if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  const int x0 = std::clamp((left + right + 1 - kSide) / 2, 0, raster::kWidth - kSide);
  const int y0 = std::clamp((top + bottom + 1 - kSide) / 2, 0, raster::kHeight - kSide);
  std::vector<std::uint8_t> out(std::size_t{kSide} * kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    const auto* row = &screen[(std::size_t{1} * (y0 + y) * raster::kWidth + x0) * 4];
    std::copy(row, row + kSide * 4, &out[std::size_t{1} * y * kSide * 4]);
  }
  return out;
}

// The square scaled by the largest whole factor that fits `size`, centred, so that every
// screen pixel stays a crisp block. Around it transparency; or, for a maskable icon (one a
// launcher cuts to its own shape, circle or rounded square), the table's green to the edges
// and the square small enough to lie whole in the circle that every cut keeps (its
// diameter four fifths of the side).
std::vector<std::uint8_t> fit(const std::vector<std::uint8_t>& square, int size, bool maskable) {
  // The square's half diagonal, kSide * scale / sqrt(2), within 0.4 * size.
  const int scale = maskable ? static_cast<int>(0.4 * std::sqrt(2.0) * size / kSide) : size / kSide;
  const int offset = (size - kSide * scale) / 2;
  std::vector<std::uint8_t> out(std::size_t{1} * size * size * 4, 0);
  if (maskable) {
    for (std::size_t i = 0; i < out.size(); i += 4) std::copy(square.begin(), square.begin() + 4, &out[i]);
  }
  for (int y = 0; y < kSide * scale; ++y) {
    for (int x = 0; x < kSide * scale; ++x) {
      const auto* from = &square[(std::size_t{1} * (y / scale) * kSide + x / scale) * 4];
      std::copy(from, from + 4, &out[(std::size_t{1} * (offset + y) * size + offset + x) * 4]);
    }
  }
  return out;
}

// The icon's pixels as a C++ source defining con::window::kIconRgba (window/icon.h).
bool write_cxx(const char* path, int size, const std::vector<std::uint8_t>& rgba) {
  std::FILE* out = std::fopen(path, "w");
  if (out == nullptr) return false;
  std::fprintf(out, "// Drawn by tools/icon_png.cpp, as the desktop's and the page's icons are: %dx%d RGBA.\n"
               "#include \"platform/window/icon.h\"\n\nnamespace con::window {\n\n"
               "static_assert(kIconSide == %d);\nconst std::uint8_t kIconRgba[] = {",
               size, size, size);
  for (std::size_t i = 0; i < rgba.size(); ++i)
    std::fprintf(out, "%s%u,", i % 16 == 0 ? "\n    " : " ", static_cast<unsigned>(rgba[i]));
  std::fprintf(out, "\n};\n\n}  // namespace con::window\n");
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool maskable = argc == 4 && std::strcmp(argv[3], "--maskable") == 0;
  const bool cxx = argc == 4 && std::strcmp(argv[3], "--cxx") == 0;
  const int size = argc == 3 || maskable || cxx ? std::atoi(argv[1]) : 0;
  const int least = maskable ? 2 * kSide : kSide;  // a maskable one at a whole scale of 1 at least
  if (size < least) {
    std::fprintf(stderr, "usage: icon_png SIZE OUT.png [--maskable] | icon_png SIZE OUT.cpp --cxx"
                 "  (SIZE at least %d pixels, %d for a maskable icon)\n", kSide, 2 * kSide);
    return 2;
  }
  const auto icon = fit(crop_card(card_screen()), size, maskable);
  if (cxx ? !write_cxx(argv[2], size, icon) : !testing_support::write_png(argv[2], size, size, icon)) {
    std::fprintf(stderr, "icon_png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
