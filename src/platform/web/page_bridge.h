// SPDX-License-Identifier: MIT
// What the C++ side asks of the page around it (page.js): pixels, keys, the speaker and
// the clocks. Every call goes from the game to the page; the page calls the game only for
// bj_play and, while the game waits at a read, bj_shown (web_device.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace con::web::page {

// The picture's geometry, for the page's canvas and cursor: the frame's size, a cell's, the
// pixel rows of the cell that the underline cursor covers, and the cursor's blink period (on
// for half of it, then off); and the codes take_key() answers besides a character's.
struct Layout {
  int width, height, cell_width, cell_height, cursor_row, cursor_rows;
  double cursor_period_ms;
  int key_special, key_none;
};
void layout(const Layout& layout);

// What the game is doing, for the page's buttons (and for the tests that drive it).
enum class State { Running = 0, Key = 1, Line = 2, Over = 3 };

// Puts the rectangle (x, y, w, h) of the 720x400 RGBA frame at `rgba` on the canvas.
void present(const std::uint8_t* rgba, int x, int y, int w, int h);
void set_state(State state);
// The underline cursor over cell (x, y) in colour 0xRRGGBB, blinking in phase with a screen
// first shown at `origin_ms`; x = 0 hides it.
void cursor(int x, int y, std::uint32_t rgb, double origin_ms);

// What the game wrote since the last note, as the page's scribe keeps it (notes.h), for the
// page's reader.
void note(const char* bytes, std::size_t size);

// The oldest key typed and not yet taken: a Unicode code point (the control keys Enter,
// Backspace and Tab as their own codes), kSpecial for a key that types nothing, or kNone.
inline constexpr int kSpecial = -1;
inline constexpr int kNone = -2;
int take_key();
// Suspends the game until a key is waiting or `timeout_ms` has passed (negative: no limit).
void wait_for_key(double timeout_ms);
// Ends the game: the page leaves the game's call tree where it is, as
// emscripten's own exit() leaves a program (the page's call throws through the module's
// frames, which run nothing on the way; the module has no exceptions), and starts the next
// game afresh, on an empty stack. A wait is never left this way: only the game's end.
[[noreturn]] void end();

// A square wave of `hz` from time `at_ms` of the monotonic clock, until silence(at) or the
// next tone; the page schedules both on the audio clock.
void tone(int hz, double at_ms);
void silence(double at_ms);

// The game's clock: performance.now() less the time the page was hidden, during which the
// game stands still.
double monotonic_ms();
// Suspends the game for `ms` of that clock.
void sleep(double ms);
std::int64_t calendar_seconds();  // Date.now(), in whole seconds

}  // namespace con::web::page
