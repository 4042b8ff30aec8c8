// SPDX-License-Identifier: MIT
// The calls into the page, as JavaScript functions of the module (they find page.js's
// object as Module.page).
#include "platform/web/page_bridge.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, bj_layout, (int width, int height, int cell_width, int cell_height, int cursor_row, int cursor_rows,
                       double cursor_period_ms, int key_special, int key_none), {
  Module.page.layout({width: width, height: height, cellWidth: cell_width, cellHeight: cell_height,
                      cursorRow: cursor_row, cursorRows: cursor_rows, cursorPeriodMs: cursor_period_ms,
                      keySpecial: key_special, keyNone: key_none});
});
EM_JS(void, bj_present, (const std::uint8_t* rgba, int x, int y, int w, int h), {
  Module.page.present(rgba, x, y, w, h);
});
EM_JS(void, bj_set_state, (int state), { Module.page.setState(state); });
EM_JS(void, bj_cursor, (int x, int y, std::uint32_t rgb, double origin_ms), {
  Module.page.cursor(x, y, rgb, origin_ms);
});
EM_JS(void, bj_note, (const char* bytes, std::size_t size), { Module.page.note(bytes, size); });
EM_JS(int, bj_take_key, (), { return Module.page.takeKey(); });
EM_ASYNC_JS(void, bj_wait_for_key, (double timeout_ms), {
  await Module.page.waitForKey(timeout_ms);
});
EM_JS(void, bj_end, (), { Module.page.end(); });
EM_JS(void, bj_tone, (int hz, double at_ms), { Module.page.tone(hz, at_ms); });
EM_JS(void, bj_silence, (double at_ms), { Module.page.silence(at_ms); });
EM_JS(double, bj_monotonic_ms, (), { return Module.page.now(); });
EM_ASYNC_JS(void, bj_sleep, (double ms), { await Module.page.sleep(ms); });
EM_JS(double, bj_calendar_ms, (), { return Date.now(); });
// clang-format on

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
