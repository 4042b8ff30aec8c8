// SPDX-License-Identifier: MIT
// A device in front of another that takes the transcript's lines at every blocking point, as
// the line edition does: what a player who only hears the game has heard, and when.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/transcript.h"
#include "support/device_in_front.h"

namespace testing_support {

class Listener final : public DeviceInFront {
 public:
  explicit Listener(con::Device& inner) : DeviceInFront(inner) {}

  Traits traits() const override {
    Traits traits = DeviceInFront::traits();
    traits.scribe = &con::transcript();
    return traits;
  }

  // Every line heard, in order (code page 437).
  std::vector<std::string> lines;
  // For each wait for a key, how many lines had been heard when it began.
  std::vector<std::size_t> heard_at_read;

  void wait(const con::Wait& wait, con::Wake& wake) override {
    listen();
    if (wait.what != con::Awaiting::Time) heard_at_read.push_back(lines.size());
    DeviceInFront::wait(wait, wake);
  }
  [[noreturn]] void leave(int status) override {
    listen();
    DeviceInFront::leave(status);
  }

 private:
  void listen() {
    for (std::string& line : con::transcript().take()) lines.push_back(std::move(line));
  }
};

}  // namespace testing_support
