// SPDX-License-Identifier: MIT
// A device in front of another that passes every call on: the test devices that watch a game
// (what it says, how deep it reads, whether its state holds) override only what they watch.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/device.h"

namespace testing_support {

class DeviceInFront : public con::Device {
 public:
  explicit DeviceInFront(con::Device& next) : next_(next) {}

  Traits traits() const override { return next_.traits(); }
  void present(const con::Frame& frame) override { next_.present(frame); }
  void wait(const con::Wait& wait, con::Wake& wake) override { next_.wait(wait, wake); }
  std::int64_t monotonic_ns() override { return next_.monotonic_ns(); }
  std::int64_t calendar_seconds() override { return next_.calendar_seconds(); }
  void tone(int hz, std::int64_t at_ns) override { next_.tone(hz, at_ns); }
  void silence(std::int64_t at_ns) override { next_.silence(at_ns); }
  void bell() override { next_.bell(); }
  void sound_off(bool off) override { next_.sound_off(off); }
  void exit_note(std::string_view text) override { next_.exit_note(text); }
  [[noreturn]] void leave(int status) override {
    next_.leave(status);
    std::abort();  // the device behind never comes back from its leave
  }

 private:
  con::Device& next_;
};

}  // namespace testing_support
