// SPDX-License-Identifier: MIT
// How the game is shown: as asked, else by where it runs (a terminal, a desktop menu, a pipe,
// a terminal that cannot move its cursor).
#include "app/platforms.h"

#include <gtest/gtest.h>

#include <string_view>

namespace con {
namespace {

// The build's own list, which has them all.
const Platform* named(const char* name) {
  for (const Platform* platform : platforms())
    if (std::string_view(platform->name) == name) return platform;
  return nullptr;
}

struct Screen {
  static constexpr const Platform* Automatic = nullptr;
  static inline const Platform* const Terminal = named("terminal");
  static inline const Platform* const Window = named("window");
  static inline const Platform* const ScreenReader = named("line");
};

TEST(ChosenPlatform, AsAskedElseByWhereTheGameRuns) {
  ASSERT_TRUE(Screen::Terminal && Screen::Window && Screen::ScreenReader);
  const struct {
    const Platform* asked;
    bool input_terminal, output_terminal, display, lines_only;
    const Platform* shown;
  } cases[] = {
      {Screen::Automatic, true, true, true, false, Screen::Terminal},  // a terminal on a desktop
      {Screen::Automatic, true, true, false, false, Screen::Terminal},
      {Screen::Automatic, false, false, true, false, Screen::Window},   // from a desktop menu
      {Screen::Automatic, false, false, false, false, Screen::ScreenReader},  // pipes, no display
      {Screen::Automatic, true, false, false, false, Screen::ScreenReader},   // output to a file
      {Screen::Automatic, false, true, false, false, Screen::ScreenReader},   // answers from a file
      {Screen::Automatic, true, false, true, false, Screen::ScreenReader},    // ... on a desktop
      {Screen::Automatic, false, true, true, false, Screen::ScreenReader},
      {Screen::Automatic, true, true, false, true, Screen::ScreenReader},     // TERM=dumb
      {Screen::Automatic, true, true, true, true, Screen::ScreenReader},
      {Screen::Window, true, true, true, false, Screen::Window},
      {Screen::Window, false, false, false, false, Screen::Window},  // without a display: says so
      {Screen::Terminal, false, true, true, false, Screen::Terminal},  // not a terminal: says so
      {Screen::Terminal, true, true, false, true, Screen::Terminal},   // dumb: says so
      {Screen::ScreenReader, true, true, true, false, Screen::ScreenReader},
      {Screen::ScreenReader, false, false, true, false, Screen::ScreenReader},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "asked " << (c.asked ? c.asked->name : "none") << " input "
                                    << c.input_terminal << " output " << c.output_terminal
                                    << " display " << c.display << " lines " << c.lines_only);
    EXPECT_EQ(&chosen_platform(c.asked, platforms(),
                               {c.input_terminal, c.output_terminal, c.display, c.lines_only}),
              c.shown);
  }
}

}  // namespace
}  // namespace con
