// The program's entry: its options, then the game in this terminal or in a window.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/juego.h"
#include "screen/console/console.h"
#include "screen/console/terminal/terminal_backend.h"
#include "screen/console/window/window_backend.h"

#ifndef BLACKJACK_VERSION
// Used when the build defines no version of its own. It has to be a string literal, because the
// --version branch joins it to its neighbours at compile time.
#define BLACKJACK_VERSION "0"
#endif

namespace {

constexpr const char* kUsage = "uso: blackjack [--window | --terminal | --help | --version]\n";

constexpr const char* kHelp =
    "uso: blackjack [--window | --terminal | --help | --version]\n"
    "\n"
    "Black Jack contra la PC en un terminal de 80x50 (con 80x40 basta) o en una ventana.\n"
    "Las opciones de los menus se escriben y se confirman con Enter.\n"
    "\n"
    "  --window   juega en una ventana, con la pantalla de texto de la PC al pixel\n"
    "             (F11 o Alt+Enter: pantalla completa)\n"
    "  --terminal juega en el terminal aunque no lo sea la entrada o la salida\n"
    "  --help     muestra esta ayuda y termina\n"
    "  --version  muestra la version y termina\n";

}  // namespace

// Picks one of two backends and runs the game on it: start the backend, attach it, then juego(). A
// failed start puts its reason in error and ends with status 1 before anything is attached.
int main(int argc, char** argv) {
  // Answered before the terminal and display checks, so the help also works with its output in a
  // pipe.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("blackjack " BLACKJACK_VERSION "\n", stdout);
    return 0;
  }
  // Both flags need exactly one argument. With "--window --terminal" argc is 3, both stay false,
  // and the check below answers with the usage line and status 2.
  const bool window = argc == 2 && std::strcmp(argv[1], "--window") == 0;
  const bool terminal = argc == 2 && std::strcmp(argv[1], "--terminal") == 0;
  if (argc > 1 && !window && !terminal) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Both ends must be terminals; redirecting either one makes this false.
  const bool in_terminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  // Started from a desktop menu there is no terminal: the game opens its window then.
  if (window || (!terminal && !in_terminal && con::WindowBackend::display_present())) {
    // Only an explicit --window can get here without a display, since the automatic choice has
    // already tested for one.
    if (!con::WindowBackend::display_present()) {
      std::fputs("blackjack: no hay pantalla grafica para la ventana (ni DISPLAY ni WAYLAND_DISPLAY)\n", stderr);
      return 1;
    }
    con::WindowBackend backend;
    std::string error;
    if (!backend.start(error)) {
      std::fprintf(stderr, "blackjack: %s\n", error.c_str());
      return 1;
    }
    con::attach(backend);
    juego();
    // juego() comes back when the points run out; that end leaves here with status 0 instead of
    // going on to the terminal branch.
    con::exit(0);
  }
  if (!in_terminal) {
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
