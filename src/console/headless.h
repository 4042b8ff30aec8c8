// SPDX-License-Identifier: MIT
// The device the tests run on: a virtual clock that only delays advance, a calendar second
// the test chooses, scripted key presses, and a timeline of everything the game did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "console/transcript.h"

namespace con {

// Thrown by HeadlessDevice::leave so that a test gets control back.
struct ExitCalled {
  int status;
};

struct Event {
  enum class Kind {
    Delay,    // value: milliseconds; screen: the grid when the delay began
    Tone,     // value: hertz
    Silence,  // the speaker stopped
    Bell,
    KeyWait,  // a read: value the key code, -1 a special key, -2 the end of input
    Exit,     // value: the status; screen: the grid at the exit
  };
  Kind kind;
  std::int64_t at_ms;  // virtual time when it happened
  int value = 0;
  std::shared_ptr<const Grid> screen;  // for Delay, KeyWait and Exit
};

class HeadlessDevice final : public Device {
 public:
  // Keys are code page 437 bytes; '\n' and '\r' both press Enter. Keys given with `at_ms`
  // are pressed at that virtual time: a read before it waits (the clock jumps there).
  // After the last scripted key, input ends.
  void type(std::string_view keys, std::int64_t at_ms = 0);
  void press_special(std::int64_t at_ms = 0);

  // The calendar second the card generator reads. It stays fixed unless `advancing`, in
  // which case it moves on with the virtual clock.
  void set_calendar_second(std::int64_t second, bool advancing = false);

  // Whether each delay, read and exit keeps a copy of the screen (tests that play thousands
  // of hands turn the copies off to keep memory flat).
  void keep_snapshots(bool keep) { keep_snapshots_ = keep; }
  // Whether the game's writes are taken down for the tests to read (on unless turned off:
  // the fuzzer reads the grid, never the lines).
  void listen(bool on) { listens_ = on; }

  std::int64_t now_ms() const { return now_ms_; }
  const std::vector<Event>& timeline() const { return timeline_; }
  void clear_timeline() { timeline_.clear(); }
  std::optional<int> exit_status() const { return exit_status_; }
  // The failure note given for the exit, empty if none.
  const std::string& exit_note() const { return exit_note_; }
  // Scripted keys not yet read.
  std::size_t keys_left() const { return script_.size() - next_key_; }

  Traits traits() const override {
    Traits traits;
    traits.scribe = listens_ ? &transcript() : nullptr;
    return traits;
  }
  // Device. A wait for a key takes the next scripted one; a wait for time passes it.
  void present(const Frame& frame) override;
  void wait(const Wait& wait, Wake& wake) override;
  std::int64_t monotonic_ns() override { return now_ms_ * 1'000'000; }
  std::int64_t calendar_seconds() override;
  void tone(int hz, std::int64_t at_ns) override;
  void silence(std::int64_t at_ns) override;
  void bell() override;
  void exit_note(std::string_view text) override { exit_note_ = text; }
  [[noreturn]] void leave(int status) override;

 private:
  struct Scripted {
    Key key;
    std::int64_t at_ms;
  };
  // The screen on show, copied once for all the events that see it.
  std::shared_ptr<const Grid> snapshot();

  std::vector<Scripted> script_;
  std::size_t next_key_ = 0;
  std::vector<Event> timeline_;
  const Grid* shown_ = nullptr;
  std::shared_ptr<const Grid> snapshot_;  // of shown_, made when an event first needs it
  std::int64_t now_ms_ = 0;
  std::int64_t calendar_second_ = 0;
  bool calendar_advancing_ = false;
  std::string exit_note_;
  bool keep_snapshots_ = true;
  bool listens_ = true;
  std::optional<int> exit_status_;
};

}  // namespace con
