// The program's entry: its options, then the game in this terminal.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/juego.h"
#include "screen/console/console.h"
#include "screen/console/terminal/terminal_backend.h"
#include "screen/console/terminal/tty.h"

#ifndef BLACKJACK_VERSION
#define BLACKJACK_VERSION "0"
#endif

namespace {

constexpr const char* kUsage = "uso: blackjack [--help | --version]\n";

constexpr const char* kHelp =
    "uso: blackjack [--help | --version]\n"
    "\n"
    "Black Jack contra la PC en un terminal de 80x50 (con 80x40 basta).\n"
    "Las opciones de los menus se escriben y se confirman con Enter.\n"
    "\n"
    "  --help     muestra esta ayuda y termina\n"
    "  --version  muestra la version y termina\n";

}  // namespace

int main(int argc, char** argv) {
  con::term::tty::open_missing_standard_fds();
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("blackjack " BLACKJACK_VERSION "\n", stdout);
    return 0;
  }
  if (argc > 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    std::fputs("blackjack: la entrada y la salida deben ser un terminal\n", stderr);
    return 1;
  }
  con::TerminalBackend backend;
  std::string error;
  if (!backend.start(error)) {
    std::fprintf(stderr, "blackjack: %s\n", error.c_str());
    return 1;
  }
  con::attach(backend);
  juego();
  con::exit(0);
}
