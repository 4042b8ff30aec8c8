// SPDX-License-Identifier: MIT
// The command line: its parsing (--help and --version come alone, one way of showing the game
// and one palette at most) and the answers it gets.
#include "app/options.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "console/escaped.h"

// The usage line, which also opens the help: a literal, so that both are joined as the
// program is compiled.
#define USAGE_LINE \
  "uso: blackjack [--window | --terminal | --screen-reader] [--palette=vga|terminal] [--mute]" \
  " | --help | --version\n"

const char* const kUsage = USAGE_LINE;

const char* const kHelp =
    USAGE_LINE
    "\n"
    "Black Jack contra la PC en un terminal de 80x50 (con 80x40 basta) o en una\n"
    "ventana, que se abre sola sin terminal ni en la entrada ni en la salida pero\n"
    "con pantalla grafica.\n"
    "Para lectores de pantalla y lineas braille, en lineas de texto: con\n"
    "--screen-reader, y por si solo si la entrada o la salida no son un terminal o\n"
    "si el terminal no puede mover el cursor (TERM=dumb).\n"
    "Las opciones de los menus se escriben y se confirman con Enter.\n"
    "\n"
    "  --window   juega en una ventana, con la pantalla de texto de la PC al pixel\n"
    "             (F11 o Alt+Enter: pantalla completa)\n"
    "  --terminal juega en el terminal\n"
    "  --screen-reader  juega en lineas de texto: cada mensaje y cada carta en una\n"
    "             linea; cada respuesta es una linea, y Enter vale por cualquier tecla\n"
    "             (una linea con solo ? repite la mesa)\n"
    "  --palette=vga       en el terminal, los colores de la PC (VGA) si tiene 256\n"
    "                      colores o color directo; es lo normal\n"
    "  --palette=terminal  en el terminal, sus dieciseis colores, como los pinta su tema\n"
    "  --mute     sin sonido, al mismo ritmo (en la ventana, F2 lo devuelve)\n"
    "  --help     muestra esta ayuda y termina (tambien -h)\n"
    "  --version  muestra la version y termina\n"
    "\n"
    "Teclas (cada respuesta se escribe y se confirma con Enter):\n"
    "  carga, puntos finales, creditos  cualquier tecla\n"
    "  menu de inicio                   1 jugar, 2 salir (otra respuesta: se repite)\n"
    "  apuesta                          1 100, 2 200, 3 500 puntos\n"
    "  menu de la mano                  1 otra carta, 2 plantarse, 3 dejar el juego\n"
    "  otra vez                         1 otra mano; 2 o cualquier otra, terminar\n"
    "  Ctrl-C                           termina el juego en el acto\n"
    "  Ctrl-Z                           suspende el juego (fg lo trae de vuelta)\n"
    "  Ctrl-D                           en una pregunta, termina la entrada y el juego\n"
    "  F2, en la ventana                quita el sonido o lo devuelve\n"
    "\n"
    "Reglas de la mesa:\n"
    "  Las cartas valen su numero, las figuras 10 y el as 11 mientras la suma no\n"
    "  pase de 21, si no 1. Quien pasa de 21 pierde en el acto.\n"
    "  La PC pide contra ti cuando te plantas, cuando llegas a 21 y cuando tienes\n"
    "  cinco cartas por delante de ella: pide mientras su suma no supere la tuya,\n"
    "  tambien si empata, y para solo cuando va por delante o se pasa.\n"
    "  Plantado, ganas solo si la PC se pasa de 21.\n"
    "  La PC con 21 en sus dos primeras cartas gana en el acto, aunque tengas 21.\n"
    "  Tu 21 no gana en el acto: la PC pide contra el y gana solo con cinco cartas.\n"
    "  La PC gana en el acto cuando una carta le da cinco cartas sin llegar a 21,\n"
    "  aunque vaya por detras.\n"
    "  Con cinco cartas justas, sin llegar a 21 y por delante de la PC, ganas salvo\n"
    "  que la PC llegue entonces a 21 justo o a cinco cartas: ganas aunque la PC\n"
    "  acabe por delante de ti (tus cinco cartas ganan, no la suma).\n"
    "  Ganar suma la apuesta a los puntos, perder la resta; dejar el juego con 3 no\n"
    "  cierra la mano, que ni se gana ni se pierde. Sin puntos, el juego termina\n"
    "  al pedir la apuesta.\n";

namespace {

constexpr std::string_view kPalette = "--palette=";

}  // namespace

Options parse_options(std::span<const char* const> args) {
  using Screen = con::BackendChoice::Screen;
  using Palette = con::BackendChoice::Palette;
  Options options;
  bool palette_given = false;
  for (const std::string_view arg : args) {
    if (arg.starts_with(kPalette)) {
      const std::string_view value = arg.substr(kPalette.size());
      if (palette_given || options.action != Options::Action::Play ||
          (value != "vga" && value != "terminal"))
        return {Options::Action::Usage, {}, false, std::string(arg)};
      options.screen.palette = value == "vga" ? Palette::Vga : Palette::Terminal;
      palette_given = true;
      continue;
    }
    // Sound off goes with any way of showing the game: no platform's own option.
    if (arg == "--mute") {
      if (options.sound_off || options.action != Options::Action::Play)
        return {Options::Action::Usage, {}, false, std::string(arg)};
      options.sound_off = true;
      continue;
    }
    if (arg == "--window" || arg == "--terminal" || arg == "--screen-reader") {
      if (options.screen.screen != Screen::Automatic || options.action != Options::Action::Play)
        return {Options::Action::Usage, {}, false, std::string(arg)};
      options.screen.screen = arg == "--window"     ? Screen::Window
                              : arg == "--terminal" ? Screen::Terminal
                                                    : Screen::ScreenReader;
      continue;
    }
    Options::Action action;
    if (arg == "--help" || arg == "-h")  // the short form everyone tries first
      action = Options::Action::Help;
    else if (arg == "--version")
      action = Options::Action::Version;
    else
      return {Options::Action::Usage, {}, false, std::string(arg)};
    // each comes alone, and with no way of showing the game
    if (options.action != Options::Action::Play || options.screen.screen != Screen::Automatic ||
        palette_given || options.sound_off)
      return {Options::Action::Usage, {}, false, std::string(arg)};
    options.action = action;
  }
  return options;
}

std::string usage_error(const Options& options) {
  const std::string_view arg = options.fault;
  std::string line = "blackjack: ";
  const bool known = arg == "--help" || arg == "-h" || arg == "--version" || arg == "--window" ||
                     arg == "--terminal" || arg == "--screen-reader" || arg == "--palette=vga" ||
                     arg == "--palette=terminal" || arg == "--mute";
  if (arg.size() > 1 && arg[0] == '-' && !known)
    line += "opcion desconocida: ";
  else
    line += "argumento de mas: ";
  line += arg.empty() ? "''" : con::escaped(arg);
  return line + "\n" + kUsage;
}

int write_answer(std::FILE* out, const char* text, const char* what, std::FILE* err) {
  errno = 0;
  // Buffered output fails late: only the flush tells whether it reached its file.
  const bool written = std::fputs(text, out) >= 0 && std::fflush(out) == 0 && !std::ferror(out);
  if (written) return 0;
  std::fprintf(err, "blackjack: no se puede escribir %s: %s\n", what,
               std::strerror(errno != 0 ? errno : EIO));
  return 1;
}
