// The command line: --help and --version alone, --palette once, anything else a usage error.
#include "game/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = Options::Action;
using Palette = con::BackendChoice::Palette;

// A word counts only when it matches whole and in its exact case, and help or version only when it
// is the sole argument. So "--help=" and "--versions" are usage errors, and so is a second word on
// either side of a valid one. The arguments are given without the program's name, so an empty list
// means play.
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
    // The quotes keep an empty argument visible in a failure's trace: {""} reads '' where {} reads
    // nothing.
    for (const char* a : c.args) line += std::string(" '") + a + "'";
    SCOPED_TRACE(line);
    EXPECT_EQ(parse_options(c.args).action, c.action);
  }
}

// The palette is checked on rejected lines too: a usage error reports Vga even when a valid
// --palette=terminal came before the word that spoiled the line.
TEST(OptionsTest, ThePaletteIsVgaUnlessTheTerminalsIsAskedFor) {
  const struct {
    std::vector<const char*> args;
    Action action;
    Palette palette;
  } cases[] = {
      {{}, Action::Play, Palette::Vga},
      {{"--palette=vga"}, Action::Play, Palette::Vga},
      {{"--palette=terminal"}, Action::Play, Palette::Terminal},
      // Given once: twice is a slip of the fingers, whichever it is.
      {{"--palette=terminal", "--palette=terminal"}, Action::Usage, Palette::Vga},
      {{"--palette=vga", "--palette=terminal"}, Action::Usage, Palette::Vga},
      {{"--palette=terminal", "--help"}, Action::Usage, Palette::Vga},
      {{"--version", "--palette=vga"}, Action::Usage, Palette::Vga},
      {{"--palette=terminal", "x"}, Action::Usage, Palette::Vga},
      {{"--palette="}, Action::Usage, Palette::Vga},
      {{"--palette"}, Action::Usage, Palette::Vga},
      {{"--palette", "vga"}, Action::Usage, Palette::Vga},
      {{"--palette=VGA"}, Action::Usage, Palette::Vga},
      {{"--palette=ansi"}, Action::Usage, Palette::Vga},
      {{"--palette=terminal "}, Action::Usage, Palette::Vga},
      {{"--palette=vgaterminal"}, Action::Usage, Palette::Vga},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const char* a : c.args) line += std::string(" '") + a + "'";
    SCOPED_TRACE(line);
    const Options options = parse_options(c.args);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.screen.palette, c.palette);
  }
}

TEST(OptionsTest, TheHelpOpensWithTheUsageLineAndNamesEachOption) {
  const std::string help = kHelp;
  // The + 1 keeps the line feed, since kUsage ends with one. A help text without a line feed would
  // give npos + 1, which is 0, and so an empty string that fails the comparison.
  EXPECT_EQ(help.substr(0, help.find('\n') + 1), kUsage);
  // The two spaces before and the one after ask for the option's own indented entry, so a mention
  // of it inside brackets does not satisfy the search.
  EXPECT_NE(help.find("  --palette=vga "), std::string::npos);
  EXPECT_NE(help.find("  --palette=terminal "), std::string::npos);
  EXPECT_NE(help.find("  --help "), std::string::npos);
  EXPECT_NE(help.find("  --version "), std::string::npos);
}

}  // namespace
