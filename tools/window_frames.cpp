// SPDX-License-Identifier: MIT
// What the window should show, from the headless game: plays typed keys on the headless
// console and writes the window's picture (the raster scaled and letterboxed exactly as the
// window does) at a screen the game stops at, or lists every frame the game shows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/headless.h"
#include "console/raster.h"
#include "deck/nodo.h"
#include "platform/window/scaler.h"
#include "support/scripted_game.h"

namespace {

// Sets the calendar clock and queues the keys, then lets the scripted game run to its end; only
// afterwards is the device's recorded timeline read, so neither mode draws while the game plays.
// Both modes turn a recorded grid into pixels through the same raster step. Listing hashes that
// raster unscaled, while a single frame goes on through the letterbox and scaler to a binary PPM.
// Bad arguments exit with 2, a missing screen or an unwritable file with 1.
constexpr const char* kUsage =
    "usage: window_frames frame KEYS SECOND WxH [cursor] OUT.ppm\n"
    "       window_frames list KEYS SECOND\n"
    "  Plays the game headless on KEYS (code page 437 bytes, \\n for Enter) with the calendar\n"
    "  clock at SECOND. `frame` writes the window of WxH pixels at the first read after the\n"
    "  keys ran out (with the underline cursor if asked). `list` prints every delay and read:\n"
    "  kind, virtual ms, the hashes of its raster without and with the cursor, and its rows.\n";

// FNV-1a over the red, green and blue of every pixel: the recorder of the window's frames
// hashes what it captures the same way.
std::uint64_t hash_rgb(const std::vector<std::uint8_t>& rgba) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    // Alpha, each fourth byte, stays out: a capture has only three colours to hash, and one extra
    // byte would change every later step.
    if (i % 4 == 3) continue;
    h = (h ^ rgba[i]) * 1099511628211ull;
  }
  return h;
}

// Encodes one code point in one to three bytes: U+2665 gives E2 99 A5. There is no four-byte form,
// so the argument must not exceed U+FFFF, which holds for every code page 437 glyph.
std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Blinking text is always drawn in its shown phase, so equal grids give equal hashes whatever
// their time.
std::vector<std::uint8_t> raster_of(const con::Grid& grid, bool cursor) {
  std::vector<std::uint8_t> rgba(con::raster::kFrameBytes);
  con::raster::draw(grid, con::raster::Phase{true, cursor}, rgba);
  return rgba;
}

bool write_window(const std::string& path, const con::Grid& grid, bool cursor, int w, int h) {
  const std::vector<std::uint8_t> rgba = raster_of(grid, cursor);
  const con::window::Box box = con::window::letterbox(w, h);
  con::window::Scaler scaler;
  scaler.resize(box.w, box.h);
  std::vector<std::uint8_t> scaled(std::size_t{4} * static_cast<std::size_t>(box.w * box.h));
  scaler.scale(rgba, scaled);
  // Zero filled, so whatever the box leaves uncovered stays black.
  std::vector<std::uint8_t> rgb(std::size_t{3} * static_cast<std::size_t>(w * h), 0);
  // Copies the box to its place and drops alpha. In a window 800 wide with box.x 80 and box.y 0,
  // the box's first pixel lands at byte 3 * 80 = 240.
  for (int y = 0; y < box.h; ++y)
    for (int x = 0; x < box.w; ++x)
      for (int c = 0; c < 3; ++c)
        rgb[static_cast<std::size_t>(3 * ((box.y + y) * w + box.x + x) + c)] =
            scaled[static_cast<std::size_t>(4 * (y * box.w + x) + c)];
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << w << " " << h << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  // A failed open makes the writes above do nothing and leaves the stream failed, so it is
  // reported here too.
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  // The word "cursor" counts only with seven arguments; with six, argv[5] is the output path.
  const bool frame = mode == "frame" && (argc == 6 || (argc == 7 && std::strcmp(argv[5], "cursor") == 0));
  if (!frame && !(mode == "list" && argc == 4)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  con::HeadlessDevice device;
  device.set_calendar_second(std::strtoll(argv[3], nullptr, 10));
  device.type(testing_support::unescape_keys(argv[2]));
  testing_support::play_scripted(device);

  if (mode == "list") {
    for (const auto& e : device.timeline()) {
      if (!e.screen) continue;
      const char* kind = e.kind == con::Event::Kind::Delay ? "delay" : e.kind == con::Event::Kind::KeyWait ? "read" : "exit";
      std::printf("%s %lld %016llx %016llx\n", kind, static_cast<long long>(e.at_ms),
                  static_cast<unsigned long long>(hash_rgb(raster_of(*e.screen, false))),
                  static_cast<unsigned long long>(hash_rgb(raster_of(*e.screen, true))));
      // Grid coordinates start at 1, for columns as well as rows.
      for (int y = 1; y <= con::Grid::kRows; ++y) {
        std::string row;
        for (int x = 1; x <= con::Grid::kCols; ++x) row += utf8(con::cp437_glyph(e.screen->at(x, y).ch));
        std::printf("%s\n", row.c_str());
      }
    }
    return 0;
  }

  int w = 0;
  int h = 0;
  if (std::sscanf(argv[4], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Points into the device's timeline, so the device must outlive it.
  const con::Grid* screen = nullptr;
  for (const auto& e : device.timeline()) {
    if (!e.screen) continue;
    screen = e.screen.get();
    // A KeyWait of value -2 is the read that found no keys left. If neither it nor an exit turns
    // up, the last recorded screen is used.
    if (e.kind == con::Event::Kind::Exit || (e.kind == con::Event::Kind::KeyWait && e.value == -2)) break;
  }
  if (!screen) {
    std::fputs("window_frames: the game showed no screen\n", stderr);
    return 1;
  }
  const std::string out = argv[argc - 1];
  if (!write_window(out, *screen, argc == 7, w, h)) {
    std::fprintf(stderr, "window_frames: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
