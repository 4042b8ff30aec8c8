// Parsing of the command line; --help and --version come alone.
#include "game/options.h"

#include <string_view>

const char* const kUsage = "uso: blackjack [--help | --version]\n";

const char* const kHelp =
    "uso: blackjack [--help | --version]\n"
    "\n"
    "Black Jack contra la PC en un terminal de 80x50 (con 80x40 basta).\n"
    "Las opciones de los menus se escriben y se confirman con Enter.\n"
    "\n"
    "  --help     muestra esta ayuda y termina\n"
    "  --version  muestra la version y termina\n";

Options parse_options(std::span<const char* const> args) {
  Options options;
  for (const std::string_view arg : args) {
    Options::Action action;
    if (arg == "--help")
      action = Options::Action::Help;
    else if (arg == "--version")
      action = Options::Action::Version;
    else
      return {Options::Action::Usage, {}};
    if (options.action != Options::Action::Play) return {Options::Action::Usage, {}};
    options.action = action;
  }
  return options;
}
