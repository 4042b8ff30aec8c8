// SPDX-License-Identifier: MIT
// The blocking points over a device: delays paced on one timeline, key reads from one queue,
// the screen presented when it changed and, for the devices that draw them, at each change of
// the blink and cursor phases.
#include "console/session.h"

#include <cstdlib>
#include <utility>

namespace con {

namespace {
constexpr std::int64_t kNsPerMs = 1'000'000;
}

Session::Session(Device& device, const Grid& screen)
    : device_(device), traits_(device.traits()), screen_(screen) {}

Key Session::read_key(bool line) {
  pacing_.interrupt();
  const Awaiting what = line ? Awaiting::Line : Awaiting::Key;
  for (;;) {
    show(line);
    if (next_key_ < keys_.size()) {
      const Key key = keys_[next_key_++];
      if (next_key_ == keys_.size()) {
        keys_.clear();
        next_key_ = 0;
      }
      return key;
    }
    if (ended_) return Key::end();
    await({what, -1, next_phase_ns()});
  }
}

void Session::delay(int ms) {
  // The deadline is taken before the frame is drawn: drawing it is part of the pause, as it
  // is of every later one in a run of delays, whose deadlines follow on from each other. But
  // the very first frame comes first: drawing it includes the device's own setting up (the
  // window's surface), which is no part of the game's time.
  const bool first = !presented_;
  if (first) show(false);
  std::int64_t deadline = pacing_.next_deadline(device_.monotonic_ns(), ms);
  if (!first) show(false);
  // Asked once even when the deadline has passed, so that every delay reaches the device:
  // the headless one's timeline has each (those of 0 ms too), and the line edition and the
  // page say the lines written before it. A device whose deadline is gone comes back at
  // once without looking at its input: keys and signals wait for the next wait that has
  // time left, or for the next read.
  for (;;) {
    deadline += await({Awaiting::Time, deadline, next_phase_ns()}).stood_still_ns;
    show(false);
    if (deadline - device_.monotonic_ns() <= traits_.deadline_slack_ns) return;
  }
}

void Session::tone(int hz) {
  hz_ = hz;
  const std::int64_t now = device_.monotonic_ns();
  // Anchored with sound or without: the delays after a tone follow the same timeline.
  if (traits_.timed_tones) pacing_.anchor(now);
  if (!sound_off_) device_.tone(hz, pacing_.timeline_ns(now));
}

void Session::silence() {
  hz_ = 0;
  if (!sound_off_) device_.silence(pacing_.timeline_ns(device_.monotonic_ns()));
}

void Session::set_sound_off(bool off) {
  if (off == sound_off_) return;
  sound_off_ = off;
  device_.sound_off(off);
  if (hz_ <= 0) return;
  const std::int64_t at = pacing_.timeline_ns(device_.monotonic_ns());
  if (off)
    device_.silence(at);
  else
    device_.tone(hz_, at);
}

void Session::exit(int status) {
  show(false);
  // A tone scheduled ahead would sound on after the game.
  if (traits_.timed_tones) device_.silence(pacing_.timeline_ns(device_.monotonic_ns()));
  device_.leave(status);
  std::abort();  // a device's leave never comes back
}

void Session::show(bool cursor) {
  // Most blocking points follow another with nothing written between them: the revision
  // says so without comparing the cells.
  const bool same_grid =
      presented_ && (screen_.revision() == shown_revision_ || screen_ == shown_);
  shown_revision_ = screen_.revision();
  const bool same = same_grid && cursor == cursor_;
  if (same && !changes_by_itself()) return;
  const std::int64_t now = phased() ? device_.monotonic_ns() : 0;
  if (!presented_) epoch_ns_ = now;
  if (!same_grid) {
    shown_ = screen_;
    blinks_ = traits_.blink_phases && shown_.any_blinks();
  }
  cursor_ = cursor;
  const raster::Phase phase = phase_at(now);
  if (same && phase == phase_) return;
  presented_ = true;
  phase_ = phase;
  device_.present({shown_, cursor_, phase_, epoch_ns_});
}

const Wake& Session::await(const Wait& wait) {
  wake_.reset();
  device_.wait(wait, wake_);
  // The queue and the wake trade their room, so neither allocates again.
  if (keys_.empty()) {
    keys_.swap(wake_.keys);
  } else {
    keys_.insert(keys_.end(), wake_.keys.begin(), wake_.keys.end());
  }
  if (wake_.ended) ended_ = true;
  if (wake_.sound_toggled) set_sound_off(!sound_off_);
  if (wake_.interrupted || wake_.stood_still_ns > 0) pacing_.interrupt();
  return wake_;
}

raster::Phase Session::phase_at(std::int64_t now_ns) const {
  if (!phased()) return {};
  raster::Phase phase = raster::phase_at((now_ns - epoch_ns_) / kNsPerMs, cursor_ && traits_.cursor_phases);
  if (!blinks_) phase.blink_shown = true;
  return phase;
}

std::int64_t Session::next_phase_ns() const {
  if (!presented_ || !changes_by_itself()) return -1;
  const std::int64_t elapsed = (device_.monotonic_ns() - epoch_ns_) / kNsPerMs;
  const std::int64_t to_next = raster::ms_to_next_phase(elapsed, cursor_ && traits_.cursor_phases);
  return epoch_ns_ + (elapsed + to_next) * kNsPerMs;
}

}  // namespace con
