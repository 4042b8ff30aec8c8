// SPDX-License-Identifier: MIT
// The page's backend: draws at the blocking points, sleeps through delays to their
// deadlines, waits for keys with a deadline only while a character on screen blinks (the
// page blinks the cursor by itself).
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "console/cp437.h"
#include "console/line_text.h"
#include "console/palette.h"
#include "console/transcript.h"
#include "platform/web/page_bridge.h"

namespace con::web {

namespace {

bool has_blink(const Grid& screen) {
  for (int y = 1; y <= Grid::kRows; ++y)
    for (int x = 1; x <= Grid::kCols; ++x)
      if (screen.at(x, y).attr & 0x80) return true;
  return false;
}

// Timers count whole milliseconds and fire late rather than early; a wait rounded to the
// nearest millisecond wakes within half of one of the deadline, which counts as there (a
// second, shorter sleep would be stretched to 4 ms by the browser's clamp on nested timers).
constexpr double kDeadlineSlackMs = 0.5;

}  // namespace

void WebBackend::restart() {
  frames_.invalidate();
  pacing_.interrupt();
  chained_ = false;
  anchored_ = false;
  shown_once_ = false;
}

bool WebBackend::show(const Grid& screen, bool cursor) {
  const double now = page::monotonic_ms();
  if (!shown_once_) {
    origin_ms_ = now;
    shown_once_ = true;
  }
  const auto elapsed = static_cast<std::int64_t>(now - origin_ms_);
  // The cursor is never drawn into the frame: the page blinks it over the canvas by itself.
  const FrameCache::Update update = frames_.show(screen, raster::phase_at(elapsed, false));
  if (!update.changed.empty()) {
    const Rect& r = update.changed;
    page::present(update.rgba, r.x, r.y, r.w, r.h);
  }
  if (cursor) {
    const int x = screen.cursor_x();
    const int y = screen.cursor_y();
    const Rgb c = kVgaPalette[screen.at(x, y).attr & 0x0F];
    page::cursor(x, y, std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b, origin_ms_);
  }
  return has_blink(screen);
}

void WebBackend::say() {
  std::string lines;
  for (const std::string& line : transcript().take()) {
    if (!lines.empty()) lines += '\n';
    lines += cp437_to_utf8(line);
  }
  if (!lines.empty()) page::say(lines.c_str());
}

std::optional<Key> WebBackend::take_key() {
  const int code = page::take_key();
  if (code == page::kNone) return std::nullopt;
  if (code < 0) return Key::special();  // kSpecial, or anything the page should not send
  if (code == 13) return Key::character('\r');
  if (code == 8 || code == 9) return Key::character(static_cast<std::uint8_t>(code));
  if (const auto cp437 = cp437_from_unicode(static_cast<char32_t>(code)))
    return Key::character(*cp437);
  return Key::special();  // a letter the code page lacks still answers "any key"
}

double WebBackend::timeline_ms() const {
  if (chained_) return last_deadline_ms_;
  return anchored_ ? anchor_ms_ : page::monotonic_ms();
}

void WebBackend::anchor() {
  if (chained_ || anchored_) return;
  anchored_ = true;
  anchor_ms_ = page::monotonic_ms();
}

Key WebBackend::read_key(const Grid& screen, bool line_input) {
  say();
  pacing_.interrupt();
  chained_ = false;
  anchored_ = false;
  page::set_state(line_input ? page::State::Line : page::State::Key);
  for (;;) {
    const bool blinking = show(screen, line_input);
    if (const auto key = take_key()) {
      if (line_input) page::cursor(0, 0, 0, 0);
      page::set_state(page::State::Running);
      return *key;
    }
    double timeout = -1;
    if (blinking) {
      const auto elapsed = static_cast<std::int64_t>(page::monotonic_ms() - origin_ms_);
      timeout = static_cast<double>(raster::ms_to_next_phase(elapsed, false));
    }
    page::wait_for_key(timeout);
  }
}

void WebBackend::delay(const Grid& screen, int ms) {
  say();
  // Shown first, as the terminal does: the pause runs from the moment the frame is up.
  show(screen, false);
  // A wait that ended within the slack before its deadline still ended there: the next
  // deadline follows on from it, not from the moment we woke.
  double now = page::monotonic_ms();
  if (chained_) now = std::max(now, last_deadline_ms_);
  if (anchored_) now = anchor_ms_;
  anchored_ = false;
  const double deadline =
      static_cast<double>(pacing_.next_deadline(static_cast<std::int64_t>(now * 1e6), ms)) / 1e6;
  for (;;) {
    const bool blinking = show(screen, false);
    const double left = deadline - page::monotonic_ms();
    if (left <= kDeadlineSlackMs) break;
    double step = left;
    if (blinking) {
      const auto elapsed = static_cast<std::int64_t>(page::monotonic_ms() - origin_ms_);
      step = std::min(step, static_cast<double>(raster::ms_to_next_phase(elapsed, false)));
    }
    emscripten_sleep(static_cast<unsigned>(std::max(1.0, std::round(step))));
  }
  chained_ = true;
  last_deadline_ms_ = deadline;
}

void WebBackend::tone(int hz) {
  anchor();
  page::tone(hz, timeline_ms());
}

void WebBackend::silence() { page::silence(timeline_ms()); }

// The page has no bell of its own, and the game never writes one.
void WebBackend::bell() {}

std::int64_t WebBackend::calendar_seconds() { return page::calendar_seconds(); }

void WebBackend::exit(const Grid& screen, int status) {
  say();
  show(screen, false);
  page::silence(timeline_ms());
  throw GameOver{status};
}

}  // namespace con::web
