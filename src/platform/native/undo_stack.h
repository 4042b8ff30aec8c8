// SPDX-License-Identifier: MIT
// Start-up as a stack of undo steps: each step that takes something over pushes the step
// that gives it back, so a failure anywhere, and the way back at the end, undo exactly what
// was done, last first.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace con::native {

class UndoStack {
 public:
  void push(std::function<void()> undo) { steps_.push_back(std::move(undo)); }
  // Runs every step pushed, last first, each once.
  void undo_all() {
    while (!steps_.empty()) {
      const std::function<void()> step = std::move(steps_.back());
      steps_.pop_back();
      step();
    }
  }
  bool empty() const { return steps_.empty(); }

 private:
  std::vector<std::function<void()>> steps_;
};

}  // namespace con::native
