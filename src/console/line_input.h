// SPDX-License-Identifier: MIT
// The line discipline: key presses become typed lines, echoed at the cursor as plain output,
// with Backspace editing and an end of input that stays ended.
#pragma once

#include <optional>
#include <string>

#include "console/grid.h"
#include "console/session.h"

namespace con {

class LineInput {
 public:
  // The most characters a line holds, as on the console this game was made for; further
  // keys are refused until Enter or Backspace.
  static constexpr std::size_t kMaxLine = 127;

  struct Line {
    std::string text;    // without the Enter
    bool complete;       // ended by Enter (false: input ended after a partial line)
  };

  LineInput(Grid& screen, Session& session) : screen_(screen), session_(session) {}

  // The next typed line, or nothing once input has ended.
  std::optional<Line> read_line();
  // The next key press for getch, or Key::end() once input has ended.
  Key read_key();
  bool ended() const { return ended_; }

 private:
  void erase_last_echo();

  Grid& screen_;
  Session& session_;
  bool ended_ = false;
};

}  // namespace con
