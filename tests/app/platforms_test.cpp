// SPDX-License-Identifier: MIT
// The list of platforms: what each tells the program, and the choice over any list.
#include "app/platforms.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace con {
namespace {

TEST(Platforms, EachGivesANameAFlagItsHelpAProbeAndAFactory) {
  ASSERT_FALSE(platforms().empty());
  std::set<std::string> names, flags;
  for (const Platform* platform : platforms()) {
    ASSERT_NE(platform, nullptr);
    SCOPED_TRACE(platform->name);
    EXPECT_TRUE(names.insert(platform->name).second) << "a name twice";
    const std::string_view flag = platform->flag;
    EXPECT_TRUE(flag.starts_with("--") && flag.size() > 2) << flag;
    EXPECT_TRUE(flags.insert(platform->flag).second) << "a flag twice";
    EXPECT_TRUE(platform->fits && platform->start);
    // Its help stands beside the option, inside 80 columns (see options.cpp).
    const std::string_view help = platform->help;
    ASSERT_FALSE(help.empty());
    EXPECT_NE(help.back(), '\n');
    for (std::size_t start = 0; start <= help.size();) {
      const std::size_t end = std::min(help.find('\n', start), help.size());
      EXPECT_LE(end - start, 58u) << help.substr(start, end - start);
      start = end + 1;
    }
  }
}

// Platforms that fit where a fact of the surroundings says so, each looking at one.
bool window_fits(const Surroundings& around) { return around.display; }
bool lines_fit(const Surroundings& around) { return around.lines_only; }
bool never(const Surroundings&) { return false; }
void sees_display(Surroundings& around) { around.display = true; }
void sees_lines(Surroundings& around) {
  around.lines_only = true;
  around.input_terminal = false;
}
const Platform kWindowed{"a", "--a", "a", sees_display, window_fits, nullptr};
const Platform kLined{"b", "--b", "b", sees_lines, lines_fit, nullptr};
const Platform kBlind{"c", "--c", "c", nullptr, never, nullptr};

TEST(Platforms, TheChoiceIsTheOneAskedForElseTheFirstThatFitsElseTheLast) {
  const Platform* const list[] = {&kWindowed, &kLined, &kBlind};
  Surroundings both, none, lines;
  both.display = both.lines_only = true;
  lines.lines_only = true;
  EXPECT_EQ(&chosen_platform(nullptr, list, both), &kWindowed);   // the list's order
  EXPECT_EQ(&chosen_platform(nullptr, list, lines), &kLined);
  EXPECT_EQ(&chosen_platform(nullptr, list, none), &kBlind);      // the last says why not
  EXPECT_EQ(&chosen_platform(&kBlind, list, both), &kBlind);      // asked: whatever fits
  const Platform* const reversed[] = {&kLined, &kWindowed};
  EXPECT_EQ(&chosen_platform(nullptr, reversed, both), &kLined);
  EXPECT_EQ(&chosen_platform(nullptr, reversed, none), &kWindowed);
}

TEST(Platforms, EachAddsWhatItSeesToTheSurroundings) {
  const Platform* const list[] = {&kWindowed, &kBlind, &kLined};
  const Surroundings around = look_around(list);
  EXPECT_TRUE(around.display);
  EXPECT_TRUE(around.lines_only);
  EXPECT_FALSE(around.input_terminal);
  EXPECT_TRUE(around.output_terminal);  // nobody looked: as it was
  const Platform* const none[] = {&kBlind};
  const Surroundings unseen = look_around(none);
  EXPECT_FALSE(unseen.display || unseen.lines_only);
  EXPECT_TRUE(unseen.input_terminal && unseen.output_terminal);
}

}  // namespace
}  // namespace con
