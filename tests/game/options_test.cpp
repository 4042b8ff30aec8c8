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
  };
  for (const auto& c : cases) {
    std::string line;
    for (const char* a : c.args) line += std::string(" '") + a + "'";
    SCOPED_TRACE(line);
    EXPECT_EQ(parse_options(c.args).action, c.action);
  }
}

TEST(OptionsTest, TheHelpOpensWithTheUsageLineAndNamesEachOption) {
  const std::string help = kHelp;
  EXPECT_EQ(help.substr(0, help.find('\n') + 1), kUsage);
  EXPECT_NE(help.find("  --help "), std::string::npos);
  EXPECT_NE(help.find("  --version "), std::string::npos);
}

}  // namespace
