// The command line: --help and --version alone, anything else a usage error.
#include "game/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = Options::Action;

TEST(OptionsTest, EachCommandLineGetsItsAction) {
  const struct {
    std::vector<const char*> args;
    Action action;
  } cases[] = {
      {{}, Action::Play},
      {{"--help"}, Action::Help},
      {{"--version"}, Action::Version},
      {{"--help", "--version"}, Action::Usage},
      {{"--version", "--help"}, Action::Usage},
      {{"--help", "--help"}, Action::Usage},
      {{"--help", "x"}, Action::Usage},
      {{"x", "--help"}, Action::Usage},
      {{"-h"}, Action::Usage},
      {{"help"}, Action::Usage},
      {{"--HELP"}, Action::Usage},
      {{"--help="}, Action::Usage},
      {{"--versions"}, Action::Usage},
      {{""}, Action::Usage},
      {{"-"}, Action::Usage},
      {{"--"}, Action::Usage},
      {{"--window"}, Action::Play},
      {{"--terminal"}, Action::Play},
      {{"--window", "--terminal"}, Action::Usage},
      {{"--window", "--window"}, Action::Usage},
      {{"--window", "--help"}, Action::Usage},
      {{"--version", "--terminal"}, Action::Usage},
      {{"--windows"}, Action::Usage},
      {{"-window"}, Action::Usage},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const char* a : c.args) line += std::string(" '") + a + "'";
    SCOPED_TRACE(line);
    EXPECT_EQ(parse_options(c.args).action, c.action);
  }
}

TEST(OptionsTest, TheScreenOptionsChooseTheWayTheGameIsShown) {
  using Screen = con::BackendChoice::Screen;
  const std::vector<const char*> none, window{"--window"}, terminal{"--terminal"};
  EXPECT_EQ(parse_options(none).screen.screen, Screen::Automatic);
  EXPECT_EQ(parse_options(window).screen.screen, Screen::Window);
  EXPECT_EQ(parse_options(terminal).screen.screen, Screen::Terminal);
}

TEST(OptionsTest, TheHelpOpensWithTheUsageLineAndNamesEachOption) {
  const std::string help = kHelp;
  EXPECT_EQ(help.substr(0, help.find('\n') + 1), kUsage);
  EXPECT_NE(help.find("  --help "), std::string::npos);
  EXPECT_NE(help.find("  --version "), std::string::npos);
  EXPECT_NE(help.find("  --window "), std::string::npos);
  EXPECT_NE(help.find("  --terminal "), std::string::npos);
}

}  // namespace
