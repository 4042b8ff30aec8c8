// SPDX-License-Identifier: MIT
// The test backend: virtual time, scripted keys, and a timeline of what the game did.
#include "console/headless.h"

namespace con {

void HeadlessBackend::type(std::string_view keys, std::int64_t at_ms) {
  for (char ch : keys) {
    const auto byte = static_cast<std::uint8_t>(ch);
    script_.push_back({Key::character(byte == '\n' ? '\r' : byte), at_ms});
  }
}

void HeadlessBackend::press_special(std::int64_t at_ms) {
  script_.push_back({Key::special(), at_ms});
}

void HeadlessBackend::set_calendar_second(std::int64_t second, bool advancing) {
  calendar_second_ = second;
  calendar_advancing_ = advancing;
}

std::shared_ptr<const Grid> HeadlessBackend::snapshot(const Grid& screen) const {
  if (!keep_snapshots_) return nullptr;
  return std::make_shared<const Grid>(screen);
}

Key HeadlessBackend::read_key(const Grid& screen, bool /*line_input*/) {
  Event wait{Event::Kind::KeyWait, now_ms_, -1, snapshot(screen)};
  Key key = Key::end();
  if (next_key_ < script_.size()) {
    const Scripted& next = script_[next_key_++];
    if (next.at_ms > now_ms_) now_ms_ = next.at_ms;
    key = next.key;
    wait.value = key.kind == Key::Kind::Char ? key.ch : -1;
  } else {
    wait.value = -2;
  }
  timeline_.push_back(std::move(wait));
  return key;
}

void HeadlessBackend::delay(const Grid& screen, int ms) {
  timeline_.push_back({Event::Kind::Delay, now_ms_, ms, snapshot(screen)});
  now_ms_ += ms;
}

void HeadlessBackend::tone(int hz) { timeline_.push_back({Event::Kind::Tone, now_ms_, hz, nullptr}); }

void HeadlessBackend::silence() { timeline_.push_back({Event::Kind::Silence, now_ms_, 0, nullptr}); }

void HeadlessBackend::bell() { timeline_.push_back({Event::Kind::Bell, now_ms_, 0, nullptr}); }

std::int64_t HeadlessBackend::calendar_seconds() {
  return calendar_second_ + (calendar_advancing_ ? now_ms_ / 1000 : 0);
}

void HeadlessBackend::exit(const Grid& screen, int status) {
  exit_status_ = status;
  timeline_.push_back({Event::Kind::Exit, now_ms_, status, snapshot(screen)});
  throw ExitCalled{status};
}

}  // namespace con
