// SPDX-License-Identifier: MIT
// When the game opens its window: asked for, or started with no terminal where a display is.
#include "app/backend_factory.h"

#include <gtest/gtest.h>

namespace con {
namespace {

TEST(WantsWindow, OnlyWhenAskedOrWithoutATerminalOnADisplay) {
  using Screen = BackendChoice::Screen;
  const struct {
    Screen screen;
    bool in_terminal, display, window;
  } cases[] = {
      {Screen::Automatic, true, true, false},    // in a terminal on a desktop: the terminal
      {Screen::Automatic, false, true, true},    // from a desktop menu: the window
      {Screen::Automatic, false, false, false},  // neither: the terminal, which says why not
      {Screen::Automatic, true, false, false},
      {Screen::Window, true, true, true},
      {Screen::Window, false, false, true},      // asked without a display: says so
      {Screen::Terminal, false, true, false},
      {Screen::Terminal, true, true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wants_window(BackendChoice{c.screen}, c.in_terminal, c.display), c.window)
        << static_cast<int>(c.screen) << " terminal " << c.in_terminal << " display " << c.display;
}

}  // namespace
}  // namespace con
