// Parsing of the command line; --help and --version come alone.
#include "game/options.h"

#include <string_view>

// Turns the arguments into a single Options value, in one pass from left to right, and leaves
// printing and exit statuses to the caller. The first argument that does not fit ends the pass
// with Usage and a default screen, dropping any palette already read.
const char* const kUsage = "uso: blackjack [--palette=vga|terminal] | --help | --version\n";

const char* const kHelp =
    "uso: blackjack [--palette=vga|terminal] | --help | --version\n"
    "\n"
    "Black Jack contra la PC en un terminal de 80x50 (con 80x40 basta).\n"
    "Las opciones de los menus se escriben y se confirman con Enter.\n"
    "\n"
    "  --palette=vga       los colores de la PC (VGA) en los terminales de 256 colores\n"
    "                      o de color directo; es lo normal\n"
    "  --palette=terminal  los dieciseis colores del terminal, como los pinta su tema\n"
    "  --help              muestra esta ayuda y termina\n"
    "  --version           muestra la version y termina\n";

namespace {

constexpr std::string_view kPalette = "--palette=";

}  // namespace

Options parse_options(std::span<const char* const> args) {
  Options options;
  bool palette_given = false;
  for (const std::string_view arg : args) {
    // A second --palette= fails this test and matches no action below, so it gives Usage even when
    // it repeats the same value.
    if (arg.starts_with(kPalette) && !palette_given) {
      // A bare "--palette=" leaves an empty value here, which is refused like an unknown name.
      const std::string_view value = arg.substr(kPalette.size());
      if (value == "vga")
        options.screen.palette = con::BackendChoice::Palette::Vga;
      else if (value == "terminal")
        options.screen.palette = con::BackendChoice::Palette::Terminal;
      else
        return {Options::Action::Usage, {}};
      palette_given = true;
      continue;
    }
    Options::Action action;
    if (arg == "--help")
      action = Options::Action::Help;
    else if (arg == "--version")
      action = Options::Action::Version;
    else
      return {Options::Action::Usage, {}};
    // Refuses a second action, as in "--help --version". A palette beside an action passes the
    // loop in either order and is caught by the size check after it.
    if (options.action != Options::Action::Play) return {Options::Action::Usage, {}};
    options.action = action;
  }
  // --help and --version take nothing else.
  if (options.action != Options::Action::Play && args.size() > 1)
    return {Options::Action::Usage, {}};
  // With no arguments the loop never runs, and the defaults come back: Play.
  return options;
}
