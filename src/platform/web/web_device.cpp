// SPDX-License-Identifier: MIT
// The page's device: draws what the session presents, sleeps through delays to their
// deadlines, waits for keys with a deadline only while a character on screen blinks (the
// page blinks the cursor by itself).
#include "platform/web/web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "console/cp437.h"
#include "console/line_text.h"
#include "console/palette.h"
#include "console/raster.h"
#include "platform/web/page_bridge.h"

namespace con::web {

namespace {

// Timers count whole milliseconds and fire late rather than early; a wait rounded to the
// nearest millisecond wakes within half of one of the deadline, which counts as there (a
// second, shorter sleep would be stretched to 4 ms by the browser's clamp on nested timers).
constexpr double kDeadlineSlackMs = 0.5;

double ms_of(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

const WebDevice* waiting = nullptr;  // the device waiting at a read, whose screen bj_shown gives

}  // namespace

WebDevice::WebDevice() {
  page::layout({raster::kWidth, raster::kHeight, raster::kCellWidth, raster::kCellHeight,
                raster::kCursorFirstRow, raster::kCursorRows,
                2.0 * raster::kCursorFrames * 1000.0 / raster::kFramesPerSecond, page::kSpecial, page::kNone});
}

void WebDevice::restart() {
  frames_.invalidate();
  state_ = page::State::Running;
  cursor_shown_ = false;
  shown_ = nullptr;
  waiting = nullptr;
}

Device::Traits WebDevice::traits() const {
  Traits traits;
  traits.blink_phases = true;  // the cursor is never drawn into the frame: the page blinks it over the canvas
  traits.timed_tones = true;
  traits.scribe = &notes_;  // for the page's reader
  traits.deadline_slack_ns = static_cast<std::int64_t>(kDeadlineSlackMs * 1e6);
  return traits;
}

void WebDevice::present(const Frame& frame) {
  shown_ = &frame.grid;
  const raster::FrameCache::Update update = frames_.show(frame.grid, frame.phase);
  if (!update.changed.empty()) {
    const raster::Area& r = update.changed;
    page::present(update.rgba, r.x, r.y, r.w, r.h);
  }
  if (!frame.cursor) {
    if (cursor_shown_) page::cursor(0, 0, 0, 0);
    cursor_shown_ = false;
    return;
  }
  const int x = frame.grid.cursor_x();
  const int y = frame.grid.cursor_y();
  const Rgb c = kVgaPalette[frame.grid.at(x, y).foreground()];
  page::cursor(x, y, std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b, ms_of(frame.epoch_ns));
  cursor_shown_ = true;
}

// The screen on show while the game waits at a read, for the reader's recap of the table (the
// page asks for it itself at "?" or its button, so the game's waits never build it): its
// cells, row by row, as the grid keeps them; nothing when no read is waiting.
extern "C" EMSCRIPTEN_KEEPALIVE const Cell* bj_shown() {
  return waiting != nullptr ? waiting->shown_->cells().data() : nullptr;
}

void WebDevice::say() {
  if (notes_.bytes().empty()) return;
  page::note(notes_.bytes().data(), notes_.bytes().size());
  notes_.clear();
}

std::optional<Key> WebDevice::take_key() {
  const int code = page::take_key();
  if (code == page::kNone) return std::nullopt;
  if (code < 0) return Key::special();  // kSpecial, or anything the page should not send
  // The control keys come as their own codes (Enter, Backspace, Tab): the console's.
  if (code < 0x20) return Key::character(static_cast<std::uint8_t>(code));
  if (const auto cp437 = cp437_from_unicode(static_cast<char32_t>(code)))
    return Key::character(*cp437);
  return Key::special();  // a letter the code page lacks still answers "any key"
}

void WebDevice::wait(const Wait& wait, Wake& wake) {
  // Every blocking point waits: the notes of what the game wrote before it go out first.
  say();
  const double now = page::monotonic_ms();
  if (wait.what == Awaiting::Time) {
    const double left = ms_of(wait.until_ns) - now;
    if (left <= kDeadlineSlackMs) return;
    const double step = wait.phase_ns >= 0 ? std::min(left, ms_of(wait.phase_ns) - now) : left;
    page::sleep(std::max(1.0, std::round(step)));
    return;
  }
  // The page counts the reads by these states: one key is taken at a time.
  const page::State reading = wait.what == Awaiting::Line ? page::State::Line : page::State::Key;
  if (state_ != reading) {
    waiting = shown_ != nullptr ? this : nullptr;
    state_ = reading;
    page::set_state(state_);
  }
  if (const auto key = take_key()) {
    wake.keys.push_back(*key);
    waiting = nullptr;
    state_ = page::State::Running;
    page::set_state(state_);
    return;
  }
  page::wait_for_key(wait.phase_ns >= 0 ? ms_of(wait.phase_ns) - now : -1);
}

std::int64_t WebDevice::monotonic_ns() { return static_cast<std::int64_t>(page::monotonic_ms() * 1e6); }

std::int64_t WebDevice::calendar_seconds() { return page::calendar_seconds(); }

void WebDevice::tone(int hz, std::int64_t at_ns) { page::tone(hz, ms_of(at_ns)); }

void WebDevice::silence(std::int64_t at_ns) { page::silence(ms_of(at_ns)); }

// The page has no bell of its own, and the game never writes one.
void WebDevice::bell() {}

void WebDevice::leave(int status) {
  say();
  page::end();
}

}  // namespace con::web
