// SPDX-License-Identifier: MIT
// A backend in front of another that takes the transcript's lines at every blocking point, as
// the line edition does: what a player who only hears the game has heard, and when.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/transcript.h"

namespace testing_support {

class Listener final : public con::Backend {
 public:
  explicit Listener(con::Backend& inner) : inner_(inner) {}

  // Every line heard, in order (code page 437).
  std::vector<std::string> lines;
  // For each key read, how many lines had been heard when it began.
  std::vector<std::size_t> heard_at_read;

  con::Key read_key(const con::Grid& screen, bool line_input) override {
    listen();
    heard_at_read.push_back(lines.size());
    return inner_.read_key(screen, line_input);
  }
  void delay(const con::Grid& screen, int ms) override {
    listen();
    inner_.delay(screen, ms);
  }
  void tone(int hz) override { inner_.tone(hz); }
  void silence() override { inner_.silence(); }
  void bell() override { inner_.bell(); }
  std::int64_t calendar_seconds() override { return inner_.calendar_seconds(); }
  [[noreturn]] void exit(const con::Grid& screen, int status) override {
    listen();
    inner_.exit(screen, status);
    std::abort();  // the inner backend's exit never comes back
  }
  void exit_note(std::string_view text) override { inner_.exit_note(text); }

 private:
  void listen() {
    for (std::string& line : con::transcript().take()) lines.push_back(std::move(line));
  }
  con::Backend& inner_;
};

}  // namespace testing_support
