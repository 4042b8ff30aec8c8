// SPDX-License-Identifier: MIT
// Plays the game on the headless console with typed keys and writes the raster of one of
// its screens as a PNG, to look at the text mode or to compare a window's screenshot with it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/headless.h"
#include "console/raster.h"
#include "deck/nodo.h"
#include "support/png.h"
#include "support/scripted_game.h"

namespace {

constexpr const char* kUsage =
    "usage: raster_png [--keys=KEYS] [--calendar=SECOND] [--at=MS] [--blink-hidden] [--cursor]"
    " OUT.png\n"
    "  Plays the game headless on KEYS (code page 437 bytes, \\n for Enter) with the calendar\n"
    "  clock at SECOND, and writes the screen shown at virtual time MS (default: where the\n"
    "  keys ran out or the game ended). --blink-hidden draws the blink attribute's off phase,\n"
    "  --cursor the underline cursor at the grid's cursor.\n";

bool option(const char* arg, const char* name, std::string& value) {
  const std::size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
  value = arg + n + 1;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string keys, calendar = "0", at, out;
  con::raster::Phase phase{true, false};
  for (int a = 1; a < argc; ++a) {
    std::string value;
    if (option(argv[a], "--keys", value)) {
      keys = testing_support::unescape_keys(value);
    } else if (option(argv[a], "--calendar", value)) {
      calendar = value;
    } else if (option(argv[a], "--at", value)) {
      at = value;
    } else if (std::strcmp(argv[a], "--blink-hidden") == 0) {
      phase.blink_shown = false;
    } else if (std::strcmp(argv[a], "--cursor") == 0) {
      phase.cursor_on = true;
    } else if (argv[a][0] != '-' && out.empty()) {
      out = argv[a];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (out.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  con::HeadlessDevice device;
  device.set_calendar_second(std::strtoll(calendar.c_str(), nullptr, 10));
  device.type(keys);
  testing_support::play_scripted(device);

  // The last screen shown at or before the chosen time; without one, the first read after
  // the keys ran out (or the exit).
  const con::Grid* screen = nullptr;
  const std::int64_t until = at.empty() ? -1 : std::strtoll(at.c_str(), nullptr, 10);
  for (const auto& e : device.timeline()) {
    if (!e.screen) continue;
    if (until >= 0 && e.at_ms > until) break;
    screen = e.screen.get();
    if (until < 0 && (e.kind == con::Event::Kind::Exit ||
                       (e.kind == con::Event::Kind::KeyWait && e.value == -2))) break;
  }
  if (!screen) {
    std::fputs("raster_png: the game showed no screen by then\n", stderr);
    return 1;
  }
  std::vector<std::uint8_t> rgba(con::raster::kFrameBytes);
  con::raster::draw(*screen, phase, rgba);
  if (!testing_support::write_png(out, con::raster::kWidth, con::raster::kHeight, rgba)) {
    std::fprintf(stderr, "raster_png: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
