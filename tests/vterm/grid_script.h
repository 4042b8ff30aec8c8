// SPDX-License-Identifier: MIT
// Sequences of grids chosen by bytes (a fuzzer's input, or random ones): random cells and
// runs, clears, scrolls, colour-only changes, the farewell's sweep, resizes down to the
// too-small notice and back; each frame drawn through the renderer check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vterm/renderer_check.h"

namespace vt {

// Choices read from bytes; zeros once they run out.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // 0 to n - 1.
  int below(int n) {
    const int v = n > 256 ? (byte() << 8 | byte()) : byte();
    return v % n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct ScriptResult {
  bool ok = true;
  std::string failure;
  int frames = 0;
};

// Plays the grids `in` chooses on a terminal of `kind`, at most `max_frames` frames.
ScriptResult check_script(const Kind& kind, Choices& in, int max_frames);

}  // namespace vt
