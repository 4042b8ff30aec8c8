// SPDX-License-Identifier: MIT
// The command line: --help and --version alone, anything else a usage error.
#include "app/options.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Action = Options::Action;

// Platforms as the program lists them, with only what the command line reads of them: the
// options of the build that has them all, whichever this one has.
const con::Platform kTerminal{"terminal", "--terminal", "juega en el terminal", nullptr, nullptr,
                              nullptr};
// The line break inside the help text is deliberate: the test on the list of platforms checks that
// "(F11)" lands on a line of its own, indented under the first.
const con::Platform kWindow{"window", "--window", "juega en una ventana\n(F11)", nullptr, nullptr,
                            nullptr};
// Name and flag differ here, so code that built the option from the name would fail the cases that
// pass --screen-reader.
const con::Platform kLines{"line", "--screen-reader", "juega en lineas de texto", nullptr, nullptr,
                           nullptr};
// The order matters, because the usage line is expected to give the flags in this order. The tests
// also compare addresses with these three objects, so the list has to point at them and not at
// copies.
const con::Platform* const kList[] = {&kTerminal, &kWindow, &kLines};

// Supplies the list so that the cases give only their arguments. The leading :: is required:
// inside this namespace the unqualified name finds this one-argument wrapper, which hides the
// function under test.
Options parse_options(std::span<const char* const> args) { return ::parse_options(args, kList); }
// Built before main runs. Initialisation within a file follows the order of definition, so the
// platforms and kList must stay above these two strings.
const std::string kUsage = usage(kList);
const std::string kHelp = help(kList);

// Each row is a whole command line with its expected action. --help, -h and --version are accepted
// only alone, and at most one platform flag may be given, but --mute and --palette combine with a
// platform. Near misses in case, dashes or a trailing "=" are refused, since options match
// exactly.
TEST(OptionsTest, EachCommandLineGetsItsAction) {
  const struct {
    // The program's own name is left out, so the row with no arguments stands for a plain start of
    // the game, which plays.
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
      {{"-h"}, Action::Help},
      {{"-h", "--help"}, Action::Usage},
      {{"-h", "--window"}, Action::Usage},
      {{"-H"}, Action::Usage},
      {{"-help"}, Action::Usage},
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
      {{"--screen-reader"}, Action::Play},
      {{"--screen-reader", "--palette=vga"}, Action::Play},
      {{"--screen-reader", "--terminal"}, Action::Usage},
      {{"--window", "--screen-reader"}, Action::Usage},
      {{"--screen-reader", "--screen-reader"}, Action::Usage},
      {{"--screen-reader", "--help"}, Action::Usage},
      {{"--screen-reader=yes"}, Action::Usage},
      {{"--mute"}, Action::Play},
      {{"--window", "--mute", "--palette=terminal"}, Action::Play},
      {{"--mute", "--screen-reader"}, Action::Play},
      {{"--mute", "--mute"}, Action::Usage},
      {{"--mute", "--help"}, Action::Usage},
      {{"--version", "--mute"}, Action::Usage},
      {{"--mute=yes"}, Action::Usage},
  };
  for (const auto& c : cases) {
    std::string line;
    // Each argument is quoted so that the trace tells an empty argument from none: {""} prints as
    // '' while {} prints nothing.
    for (const char* a : c.args) line += std::string(" '") + a + "'";
    SCOPED_TRACE(line);
    EXPECT_EQ(parse_options(c.args).action, c.action);
  }
}

// Checks the palette together with the action, on refused lines too. With "--palette=terminal"
// followed by "x" the result is Usage and Vga: a palette read before the error must not survive in
// the settings.
TEST(OptionsTest, ThePaletteIsVgaUnlessTheTerminalsIsAskedFor) {
  using Palette = con::Settings::Palette;
  const struct {
    std::vector<const char*> args;
    Action action;
    Palette palette;
  } cases[] = {
      {{}, Action::Play, Palette::Vga},
      {{"--palette=vga"}, Action::Play, Palette::Vga},
      {{"--palette=terminal"}, Action::Play, Palette::Terminal},
      {{"--terminal", "--palette=terminal"}, Action::Play, Palette::Terminal},
      {{"--palette=terminal", "--window"}, Action::Play, Palette::Terminal},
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
    // The quotes make the trailing blank of '--palette=terminal ' visible, which is all that sets
    // that row apart from an accepted one.
    for (const char* a : c.args) line += std::string(" '") + a + "'";
    SCOPED_TRACE(line);
    const Options options = parse_options(c.args);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.settings.palette, c.palette);
  }
}

// Platforms are compared by address, so the result must point at the entry of the list it was
// given. A null platform means that none was asked for, which chosen_platform takes as leave to
// pick the first that fits.
TEST(OptionsTest, TheScreenOptionsChooseTheWayTheGameIsShown) {
  // The parser receives a span, which owns nothing, so each command line needs a vector to hold
  // its arguments.
  const std::vector<const char*> none, window{"--window"}, terminal{"--terminal"},
      lines{"--screen-reader"};
  EXPECT_EQ(parse_options(none).platform, nullptr);
  EXPECT_EQ(parse_options(window).platform, &kWindow);
  EXPECT_EQ(parse_options(terminal).platform, &kTerminal);
  EXPECT_EQ(parse_options(lines).platform, &kLines);
}

// Sound is a setting and not a property of a platform. The line with --mute before --window is
// checked twice, to show that neither option undoes the other.
TEST(OptionsTest, MuteTurnsTheSoundOffWhicheverWayTheGameIsShown) {
  const std::vector<const char*> none, mute{"--mute"}, window{"--mute", "--window"};
  EXPECT_FALSE(parse_options(none).settings.sound_off);
  EXPECT_TRUE(parse_options(mute).settings.sound_off);
  EXPECT_TRUE(parse_options(window).settings.sound_off);
  EXPECT_EQ(parse_options(window).platform, &kWindow);
}

// Two messages are told apart. An unknown word that starts with a dash and has more after it, such
// as -x, is an unknown option. A known option that is repeated or does not combine, a plain word,
// a lone "-" and an empty argument are one argument too many. The empty one is shown as '' so that
// the message still names something.
TEST(OptionsTest, AUsageErrorNamesTheArgumentAtFault) {
  const struct {
    std::vector<const char*> args;
    // Holds no line end: the comparison below adds it, followed by the usage text.
    const char* first_line;
  } cases[] = {
      {{"--bogus"}, "blackjack: opcion desconocida: --bogus"},
      {{"-x"}, "blackjack: opcion desconocida: -x"},
      {{"-h", "-h"}, "blackjack: argumento de mas: -h"},
      {{"--help", "--versions"}, "blackjack: opcion desconocida: --versions"},
      {{"help"}, "blackjack: argumento de mas: help"},
      {{"-"}, "blackjack: argumento de mas: -"},
      {{""}, "blackjack: argumento de mas: ''"},
      {{"--help", "--version"}, "blackjack: argumento de mas: --version"},
      {{"--version", "x"}, "blackjack: argumento de mas: x"},
      {{"--window", "--terminal"}, "blackjack: argumento de mas: --terminal"},
      {{"--window", "--help"}, "blackjack: argumento de mas: --help"},
      {{"--terminal", "--screen-reader"}, "blackjack: argumento de mas: --screen-reader"},
      {{"--windows"}, "blackjack: opcion desconocida: --windows"},
      {{"--palette=ansi"}, "blackjack: opcion desconocida: --palette=ansi"},
      {{"--palette=vga", "--palette=vga"}, "blackjack: argumento de mas: --palette=vga"},
      {{"--palette=vga", "--help"}, "blackjack: argumento de mas: --help"},
      {{"--mute", "--mute"}, "blackjack: argumento de mas: --mute"},
      {{"--mutes"}, "blackjack: opcion desconocida: --mutes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_line);
    // The whole message is compared, so nothing may stand between the first line and the usage or
    // after it. For "-h -h" that is "blackjack: argumento de mas: -h", a line end and kUsage.
    EXPECT_EQ(usage_error(parse_options(c.args), kList), std::string(c.first_line) + "\n" + kUsage);
  }
}

TEST(OptionsTest, TheHelpOpensWithTheUsageLineAndNamesEachOptionAndKey) {
  const std::string help = kHelp;
  // substr cuts to what there is, so a help text shorter than the usage fails the comparison
  // instead of throwing.
  EXPECT_EQ(help.substr(0, kUsage.size()), kUsage);
  // The two blanks in front and the one behind tie each match to an entry of the help. The usage
  // at the top also holds "--help", but with a single blank before it, and "--palette=vga"
  // followed by a bar, so neither can stand in for a missing entry.
  for (const char* line : {"  --help ", "  --version ", "  --window ", "  --terminal ", "  --screen-reader ", "  --palette=vga ",
                           "  --palette=terminal ", "  --mute ", "  F2, en la ventana ", "  menu de inicio ", "  apuesta ",
                           "  menu de la mano ", "  otra vez ", "  carga, puntos finales, creditos ",
                           "  Ctrl-C ", "  Ctrl-Z ", "  Ctrl-D "}) {
    SCOPED_TRACE(line);
    EXPECT_NE(help.find(line), std::string::npos);
  }
  // docs_test.cpp looks for these same menu phrases in the help and in the manual page, so a new
  // wording has to be changed in all of those places.
  EXPECT_NE(help.find("1 otra carta, 2 plantarse, 3 dejar el juego"), std::string::npos);
  EXPECT_NE(help.find("1 100, 2 200, 3 500 puntos"), std::string::npos);
  // The rules of the table, with the cases a player does not guess: the PC's 21 and the
  // player's, the draw on a tie, both five-card rules, any answer but 1 to play again.
  for (const char* rule : {"Reglas de la mesa:", "aunque tengas 21", "Tu 21 no gana en el acto",
                           "tambien si empata", "cinco cartas sin llegar a 21",
                           "ganas aunque la PC\n  acabe por delante", "2 o cualquier otra, terminar"}) {
    // The search is in the raw text, line ends included. One of the phrases spans a line break and
    // its indent, so wrapping that paragraph differently fails here even if the words stay.
    SCOPED_TRACE(rule);
    EXPECT_NE(help.find(rule), std::string::npos);
  }
}

// The wrap follows from the widths. "uso: blackjack " takes 15 columns and the bracket of three
// platforms 41, which makes 56; a blank and the 24 of the palette option would reach 81, one too
// many, so the palette opens the second line.
TEST(OptionsTest, ThePlatformsOfTheListAreTheOptionsOfTheUsageAndTheHelp) {
  // In the list's order, which is the order the automatic choice tries them.
  // Wrapped within 80 columns, the later line under the first option.
  EXPECT_EQ(kUsage, "uso: blackjack [--terminal | --window | --screen-reader]\n"
                    "               [--palette=vga|terminal] [--mute] | --help | --version\n");
  // A platform's later lines of help stand under its first.
  EXPECT_NE(kHelp.find("\n  --window            juega en una ventana\n"
                       "                      (F11)\n"),
            std::string::npos);
  // Every line fits 80 columns, the usage's too.
  for (std::size_t start = 0, end;
       (end = kHelp.find('\n', start)) != std::string::npos;
       start = end + 1) {
    SCOPED_TRACE(kHelp.substr(start, end - start));
    // Counts bytes without the line end, which equals columns as long as the text is ASCII. The
    // loop moves from one line end to the next, so text after the last one would go unmeasured.
    EXPECT_LE(end - start, 80u);
  }

  // A build without a platform has no option for it.
  const con::Platform* const lines_only[] = {&kLines};
  const std::vector<const char*> window{"--window"}, lines{"--screen-reader"};
  // The flag is unknown because the list passed in lacks it, even though kWindow exists: the
  // parser has to go by its list alone.
  EXPECT_EQ(::parse_options(window, lines_only).action, Action::Usage);
  // With one platform the first line has room for the palette and --mute, 66 columns in all. The
  // 21 of " | --help | --version" would make 87, so that part moves down as a unit.
  EXPECT_EQ(usage_error(::parse_options(window, lines_only), lines_only),
            "blackjack: opcion desconocida: --window\nuso: blackjack [--screen-reader] "
            "[--palette=vga|terminal] [--mute]\n"
            "               | --help | --version\n");
  EXPECT_EQ(::parse_options(lines, lines_only).platform, &kLines);
  EXPECT_EQ(help(lines_only).find("--window"), std::string::npos);
}

// Returns everything in the file, wherever its position was. The rewind is also what allows
// reading after writing on the same stream, which C forbids without a reposition or a flush
// between them.
std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  // ch is an int so that EOF stays distinct from a byte of value 0xFF.
  for (int ch; (ch = std::fgetc(file)) != EOF;) text += static_cast<char>(ch);
  return text;
}

// Runs a long and a short text through one success and two failures. Success returns 0 and leaves
// err empty; failure returns 1 and puts one line on err with the name of the answer and the
// system's reason.
TEST(OptionsTest, AnAnswerIsWrittenWholeOrFailsWithItsReason) {
  const std::string version = "blackjack 1.1.0\n";
  for (const std::string& text : {kHelp, version}) {
    SCOPED_TRACE(text);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // A failed ASSERT leaves the test, so no null stream reaches the calls below.
    ASSERT_TRUE(out && err);
    EXPECT_EQ(write_answer(out, text, "la ayuda", err), 0);
    EXPECT_EQ(contents(out), text);
    EXPECT_EQ(contents(err), "");
    std::fclose(out);
    std::fclose(err);

    // A full disk: the short answer sits in the buffer until the flush finds no room.
    const struct {
      const char* path;
      const char* mode;
      // The errno value expected from the write: /dev/full opens normally but has no room, while
      // /dev/null is opened for reading only and so refuses any write.
      int error;
    } failing[] = {{"/dev/full", "w", ENOSPC}, {"/dev/null", "r", EBADF}};
    for (const auto& f : failing) {
      SCOPED_TRACE(f.path);
      out = std::fopen(f.path, f.mode);
      err = std::tmpfile();
      ASSERT_TRUE(out && err);
      EXPECT_EQ(write_answer(out, text, "la version", err), 1);
      // The reason comes from strerror because its wording depends on the C library.
      EXPECT_EQ(contents(err), std::string("blackjack: no se puede escribir la version: ") +
                                   std::strerror(f.error) + "\n");
      std::fclose(out);
      std::fclose(err);
    }
  }
}

}  // namespace
