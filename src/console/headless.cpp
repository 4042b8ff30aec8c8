// SPDX-License-Identifier: MIT
// The test device: virtual time, scripted keys, and a timeline of what the game did.
#include "console/headless.h"

#include <algorithm>

namespace con {

void HeadlessDevice::type(std::string_view keys, std::int64_t at_ms) {
  // Room for the whole script at once: the fuzzer types thousands of keys a game.
  const std::size_t need = script_.size() + keys.size();
  // Growing to at least twice the old capacity keeps many short calls from each moving the script:
  // at capacity 100, a need of 101 reserves 200.
  if (need > script_.capacity()) script_.reserve(std::max(need, 2 * script_.capacity()));
  for (char ch : keys) {
    const auto byte = static_cast<std::uint8_t>(ch);
    script_.push_back({Key::character(byte == kLineFeed ? kEnter : byte), at_ms});
  }
}

void HeadlessDevice::press_special(std::int64_t at_ms) {
  script_.push_back({Key::special(), at_ms});
}

void HeadlessDevice::set_calendar_second(std::int64_t second, bool advancing) {
  calendar_second_ = second;
  calendar_advancing_ = advancing;
}

void HeadlessDevice::present(const Frame& frame) {
  // Only the address is kept, so the grid must outlive its use here. Dropping the old copy makes
  // the next event that needs one take the new picture.
  shown_ = &frame.grid;
  snapshot_.reset();
}

std::shared_ptr<const Grid> HeadlessDevice::snapshot() {
  if (!keep_snapshots_ || shown_ == nullptr) return nullptr;
  if (!snapshot_) snapshot_ = std::make_shared<const Grid>(*shown_);
  return snapshot_;
}

void HeadlessDevice::wait(const Wait& w, Wake& wake) {
  if (w.what == Awaiting::Time) {
    // A deadline already reached gives 0, so the clock never runs back; one at 250,000,000 ns with
    // the clock at 100 ms gives 150.
    const std::int64_t ms = w.until_ns > monotonic_ns() ? w.until_ns / 1'000'000 - now_ms_ : 0;
    timeline_.push_back({Event::Kind::Delay, now_ms_, static_cast<int>(ms), snapshot()});
    now_ms_ += ms;
    return;
  }
  // Stamped before the clock can jump: the event tells when the read began, not when the key came.
  Event read{Event::Kind::KeyWait, now_ms_, -1, snapshot()};
  if (next_key_ < script_.size()) {
    const Scripted& next = script_[next_key_++];
    // Keys go in script order, whatever their times. One due at 500 read at 200 moves the clock to
    // 500; one already due leaves it alone.
    if (next.at_ms > now_ms_) now_ms_ = next.at_ms;
    wake.keys.push_back(next.key);
    read.value = next.key.kind == Key::Kind::Char ? next.key.ch : -1;
  } else {
    wake.ended = true;
    read.value = -2;
  }
  timeline_.push_back(std::move(read));
}

void HeadlessDevice::tone(int hz, std::int64_t) { timeline_.push_back({Event::Kind::Tone, now_ms_, hz, nullptr}); }

void HeadlessDevice::silence(std::int64_t) { timeline_.push_back({Event::Kind::Silence, now_ms_, 0, nullptr}); }

void HeadlessDevice::bell() { timeline_.push_back({Event::Kind::Bell, now_ms_, 0, nullptr}); }

std::int64_t HeadlessDevice::calendar_seconds() {
  return calendar_second_ + (calendar_advancing_ ? now_ms_ / 1000 : 0);
}

void HeadlessDevice::leave(int status) {
  // Status and event are recorded first, since the throw ends the call.
  exit_status_ = status;
  timeline_.push_back({Event::Kind::Exit, now_ms_, status, snapshot()});
  throw ExitCalled{status};
}

}  // namespace con
