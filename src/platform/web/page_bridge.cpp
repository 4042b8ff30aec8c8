// SPDX-License-Identifier: MIT
// The calls into the page, as the module's own imports: page.js hands the module an object
// "page" with a function of each name when it instantiates it, with no glue between.
#include "platform/web/page_bridge.h"

#include <emscripten/em_macros.h>

// Each import by the name page.js gives it.
#define BJ_PAGE(name) __attribute__((import_module("page"), import_name(#name)))

extern "C" {
BJ_PAGE(layout)
void bj_layout(int width, int height, int cell_width, int cell_height, int cursor_row, int cursor_rows,
               double cursor_period_ms, int key_special, int key_none);
BJ_PAGE(present) void bj_present(const std::uint8_t* rgba, int x, int y, int w, int h);
BJ_PAGE(setState) void bj_set_state(int state);
BJ_PAGE(cursor) void bj_cursor(int x, int y, std::uint32_t rgb, double origin_ms);
BJ_PAGE(note) void bj_note(const char* bytes, std::size_t size);
BJ_PAGE(takeKey) int bj_take_key();
// The two that suspend the game (Asyncify's imports: the build names them).
BJ_PAGE(waitForKey) void bj_wait_for_key(double timeout_ms);
BJ_PAGE(sleep) void bj_sleep(double ms);
BJ_PAGE(end) void bj_end();
BJ_PAGE(tone) void bj_tone(int hz, double at_ms);
BJ_PAGE(silence) void bj_silence(double at_ms);
BJ_PAGE(now) double bj_monotonic_ms();
BJ_PAGE(calendar) double bj_calendar_ms();
}

namespace {
// Where Asyncify keeps the game's frames while it waits: its two pointers (the next byte
// free, the end), then the room for them (the deepest wait, a line typed, needs some 5 KB).
struct Saved {
  char* next;
  char* end;
  char room[16384];
};
Saved saved;
}  // namespace

// The buffer, made empty, for the page to hand Asyncify at each suspension.
extern "C" EMSCRIPTEN_KEEPALIVE void* bj_saved() {
  saved.next = saved.room;
  saved.end = saved.room + sizeof saved.room;
  return &saved;
}

namespace con::web::page {

void layout(const Layout& l) {
  bj_layout(l.width, l.height, l.cell_width, l.cell_height, l.cursor_row, l.cursor_rows, l.cursor_period_ms,
            l.key_special, l.key_none);
}
void present(const std::uint8_t* rgba, int x, int y, int w, int h) { bj_present(rgba, x, y, w, h); }
void set_state(State state) { bj_set_state(static_cast<int>(state)); }
void cursor(int x, int y, std::uint32_t rgb, double origin_ms) { bj_cursor(x, y, rgb, origin_ms); }
void note(const char* bytes, std::size_t size) { bj_note(bytes, size); }
int take_key() { return bj_take_key(); }
void wait_for_key(double timeout_ms) { bj_wait_for_key(timeout_ms); }
void end() {
  bj_end();
  __builtin_unreachable();
}
void tone(int hz, double at_ms) { bj_tone(hz, at_ms); }
void silence(double at_ms) { bj_silence(at_ms); }
double monotonic_ms() { return bj_monotonic_ms(); }
void sleep(double ms) { bj_sleep(ms); }
std::int64_t calendar_seconds() {
  return static_cast<std::int64_t>(bj_calendar_ms() / 1000.0);
}

}  // namespace con::web::page

// libc's abort (an allocation that failed, an impossible state) ends in WASI's proc_exit:
// here a trap, which reaches the page as the call's exception, instead of an import the page
// would have to give the module for it.
extern "C" [[noreturn]] void __wasi_proc_exit(int) { __builtin_trap(); }
