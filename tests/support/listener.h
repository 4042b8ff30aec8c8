// SPDX-License-Identifier: MIT
// A backend in front of another that takes the transcript's lines at every blocking point, as
// the line edition does: what a player who only hears the game has heard, and when.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "console/transcript.h"

namespace testing_support {

class Listener final : public con::Device {
 public:
  explicit Listener(con::Device& inner) : inner_(inner) {}

  // Every line heard, in order (code page 437).
  std::vector<std::string> lines;
  // For each wait for a key, how many lines had been heard when it began.
  std::vector<std::size_t> heard_at_read;

  Traits traits() const override { return inner_.traits(); }
  void present(const con::Frame& frame) override { inner_.present(frame); }
  con::Wake wait(const con::Wait& wait) override {
    listen();
    if (wait.what != con::Awaiting::Time) heard_at_read.push_back(lines.size());
    return inner_.wait(wait);
  }
  std::int64_t monotonic_ns() override { return inner_.monotonic_ns(); }
  std::int64_t calendar_seconds() override { return inner_.calendar_seconds(); }
  void tone(int hz, std::int64_t at_ns) override { inner_.tone(hz, at_ns); }
  void silence(std::int64_t at_ns) override { inner_.silence(at_ns); }
  void bell() override { inner_.bell(); }
  void exit_note(std::string_view text) override { inner_.exit_note(text); }
  [[noreturn]] void leave(int status) override {
    listen();
    inner_.leave(status);
  }

 private:
  void listen() {
    for (std::string& line : con::transcript().take()) lines.push_back(std::move(line));
  }
  con::Device& inner_;
};

}  // namespace testing_support
