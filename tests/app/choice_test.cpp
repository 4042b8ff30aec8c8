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

struct Named {
  static constexpr const Platform* Automatic = nullptr;
  static inline const Platform* const Terminal = named("terminal");
  static inline const Platform* const Window = named("window");
  static inline const Platform* const Lines = named("line");
};

TEST(ChosenPlatform, AsAskedElseByWhereTheGameRuns) {
  ASSERT_TRUE(Named::Terminal && Named::Window && Named::Lines);
  const struct {
    const Platform* asked;
    bool input_terminal, output_terminal, display, lines_only;
    const Platform* shown;
  } cases[] = {
      {Named::Automatic, true, true, true, false, Named::Terminal},  // a terminal on a desktop
      {Named::Automatic, true, true, false, false, Named::Terminal},
      {Named::Automatic, false, false, true, false, Named::Window},   // from a desktop menu
      {Named::Automatic, false, false, false, false, Named::Lines},  // pipes, no display
      {Named::Automatic, true, false, false, false, Named::Lines},   // output to a file
      {Named::Automatic, false, true, false, false, Named::Lines},   // answers from a file
      {Named::Automatic, true, false, true, false, Named::Lines},    // ... on a desktop
      {Named::Automatic, false, true, true, false, Named::Lines},
      {Named::Automatic, true, true, false, true, Named::Lines},     // TERM=dumb
      {Named::Automatic, true, true, true, true, Named::Lines},
      {Named::Window, true, true, true, false, Named::Window},
      {Named::Window, false, false, false, false, Named::Window},  // without a display: says so
      {Named::Terminal, false, true, true, false, Named::Terminal},  // not a terminal: says so
      {Named::Terminal, true, true, false, true, Named::Terminal},   // dumb: says so
      {Named::Lines, true, true, true, false, Named::Lines},
      {Named::Lines, false, false, true, false, Named::Lines},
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
