// SPDX-License-Identifier: MIT
// The command line: its parsing (--help and --version come alone, one platform and one
// palette at most) and the answers it gets; the platforms' options and their help are the
// list's.
#include "app/options.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "console/escaped.h"

namespace {

// The equals sign is part of the prefix: a bare "--palette" does not match and ends up reported as
// an unknown option.
constexpr std::string_view kPalette = "--palette=";

// An option's lines in the help: the option, then its text, each later line of the text
// under the first.
constexpr std::size_t kTextColumn = 22;

// Appends one entry to `help`. "--mute" makes an 8-character start, so 14 blanks bring its text to
// column 22, and each line after a '\n' in `text` gets 22 blanks of its own.
void add_option(std::string& help, std::string_view option, std::string_view text) {
  std::string line = "  ";
  line += option;
  // Padding leaves at least two blanks: "--palette=terminal" reaches 20 characters and gets
  // exactly two. From 21 characters on, one blank separates the text, which may then start right
  // of the column.
  line += line.size() < kTextColumn - 1 ? std::string(kTextColumn - line.size(), ' ') : " ";
  // With <=, an empty text still goes round once and ends the option's line. A text that ends in
  // '\n' would add a line of blanks, so the texts passed here leave it off.
  for (std::size_t start = 0; start <= text.size();) {
    // find gives npos on the last line; min cuts that to the text's end, and start then passes the
    // size and stops the loop.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (start > 0) line.append(kTextColumn, ' ');
    line.append(text.substr(start, end - start));
    line += '\n';
    start = end + 1;
  }
  help += line;
}

// Closes the help; the leading line feed sets it apart from the options. The rules, keys and exit
// statuses are prose that nothing checks against the game, so a change there has to be made here
// by hand.
const char* const kKeys =
    "\n"
    "Teclas (cada respuesta se escribe y se confirma con Enter):\n"
    "  carga, puntos finales, creditos  cualquier tecla\n"
    "  menu de inicio                   1 jugar, 2 salir (otra respuesta: se repite)\n"
    "  apuesta                          1 100, 2 200, 3 500 puntos\n"
    "  menu de la mano                  1 otra carta, 2 plantarse, 3 dejar el juego\n"
    "  otra vez                         1 otra mano; 2 o cualquier otra, terminar\n"
    "  Ctrl-C                           termina el juego en el acto\n"
    "  Ctrl-Z                           suspende el juego (fg lo trae de vuelta); en\n"
    "                                   la ventana, como en la PC, termina la entrada\n"
    "                                   y el juego\n"
    "  Ctrl-D                           en una pregunta, termina entrada y juego\n"
    "  F2, en la ventana                quita el sonido o lo devuelve\n"
    "\n"
    "Estado de salida:\n"
    "  0      el juego termino\n"
    "  1      no pudo empezar o no pudo seguir, y una linea en la salida de errores\n"
    "         dice por que: el terminal no es el terminal de control del juego, el\n"
    "         juego no esta en primer plano, otro juego usa el terminal, no hay\n"
    "         pantalla grafica...\n"
    "  2      una opcion desconocida o un argumento de mas\n"
    "  128+n  terminado por la senal n (130: Ctrl-C en el terminal)\n"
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

// usage_error uses this list to tell a known option in the wrong place from an unknown one. An
// option that parse_options accepts but this list lacks would be called unknown when it is
// repeated.
constexpr const char* kOptions[] = {"--palette=vga", "--palette=terminal", "--mute", "--help",
                                    "-h", "--version"};

}  // namespace

const std::span<const char* const> kOtherOptions = kOptions;

// The usage is wrapped as usage lines are: within 80 columns, each later line indented to
// stand under the first option. A bracketed group, and the other form with its bar, never
// break.
constexpr std::size_t kUsageWidth = 80;

// Joins the platforms' flags into one bracketed group, then lays the groups out one by one,
// tracking the column reached.
std::string usage(con::Platforms list) {
  constexpr std::string_view kHead = "uso: blackjack";
  std::string platforms = "[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) platforms += " | ";
    platforms += list[i]->flag;
  }
  platforms += ']';
  // The first part is a view into `platforms`, so that string must not change from here on.
  const std::string_view parts[] = {platforms, "[--palette=vga|terminal]", "[--mute]",
                                    "| --help | --version"};
  std::string text(kHead);
  std::size_t column = kHead.size();
  for (const std::string_view part : parts) {
    // Flags of 10, 8 and 15 characters make a group of 41, which ends at column 14 + 42 = 56. The
    // palette group needs 25 more, 81 in all, so it moves to the next line. The first test keeps a
    // group too wide for any line from leaving a line with nothing but the head.
    if (column > kHead.size() && column + 1 + part.size() > kUsageWidth) {
      text += '\n';
      text.append(kHead.size(), ' ');
      column = kHead.size();
    }
    text += ' ';
    text += part;
    column += 1 + part.size();
  }
  return text + '\n';
}

std::string help(con::Platforms list) {
  std::string text = usage(list);
  text +=
      "\n"
      "Black Jack contra la PC en una pantalla de texto de 80x50 (en el terminal basta\n"
      "con 80x40), o en lineas de texto para lectores de pantalla y lineas braille.\n"
      "Sin opcion juega en la primera de estas maneras que sirve donde se ha abierto:\n"
      "\n";
  // The platforms' entries follow the list's order, which is the order the automatic choice tries
  // them, as the sentence above promises.
  for (const con::Platform* platform : list) add_option(text, platform->flag, platform->help);
  text += '\n';
  add_option(text, "--palette=vga",
             "en el terminal, los colores de la PC (VGA) si tiene 256\n"
             "colores o color directo; es lo normal");
  add_option(text, "--palette=terminal", "en el terminal, sus dieciseis colores, como los pinta\nsu tema");
  add_option(text, "--mute", "sin sonido, al mismo ritmo (en la ventana, F2 lo\ndevuelve)");
  add_option(text, "--help", "muestra esta ayuda y termina (tambien -h)");
  add_option(text, "--version", "muestra la version y termina");
  return text + kKeys;
}

namespace {

// Matches the whole argument, with no abbreviations. The pointer returned is the list's own, and
// Options keeps it, so the platform must outlive the options.
const con::Platform* flag_of(std::string_view arg, con::Platforms list) {
  for (const con::Platform* platform : list)
    if (arg == platform->flag) return platform;
  return nullptr;
}

}  // namespace

// Reads left to right and stops at the first argument that does not fit with those before it.
// "--mute --help" fails at "--help" and "--help --mute" at "--mute". With no arguments the result
// is Play with no platform named.
Options parse_options(std::span<const char* const> args, con::Platforms list) {
  using Palette = con::Settings::Palette;
  Options options;
  bool palette_given = false;
  for (const std::string_view arg : args) {
    // Starts from fresh Options, so nothing accepted earlier leaks into a usage error; the
    // argument is copied into the result.
    const auto fault = [&] {
      Options faulty;
      faulty.action = Options::Action::Usage;
      faulty.fault = std::string(arg);
      return faulty;
    };
    if (arg.starts_with(kPalette)) {
      const std::string_view value = arg.substr(kPalette.size());
      // A second palette is refused even when it repeats the first. palette_given records that,
      // because the setting alone cannot tell a chosen value from the default.
      if (palette_given || options.action != Options::Action::Play ||
          (value != "vga" && value != "terminal"))
        return fault();
      options.settings.palette = value == "vga" ? Palette::Vga : Palette::Terminal;
      palette_given = true;
      continue;
    }
    // Sound off goes with any way of showing the game: no platform's own option.
    if (arg == "--mute") {
      // sound_off doubles as the mark that "--mute" was seen, which relies on the settings
      // starting with sound on.
      if (options.settings.sound_off || options.action != Options::Action::Play) return fault();
      options.settings.sound_off = true;
      continue;
    }
    if (const con::Platform* platform = flag_of(arg, list)) {
      // Naming the same platform twice is a fault too.
      if (options.platform || options.action != Options::Action::Play) return fault();
      options.platform = platform;
      continue;
    }
    Options::Action action;
    if (arg == "--help" || arg == "-h")  // the short form everyone tries first
      action = Options::Action::Help;
    else if (arg == "--version")
      action = Options::Action::Version;
    else
      return fault();
    // each comes alone, and with no platform
    if (options.action != Options::Action::Play || options.platform || palette_given ||
        options.settings.sound_off)
      return fault();
    // Once this is no longer Play, whatever argument follows is a fault, a second "--help"
    // included.
    options.action = action;
  }
  return options;
}

// Only an argument that starts with a dash, is longer than the dash and is not a known option
// counts as unknown: "--foo" or "--palette=rojo". A repeated "--mute", a plain word or a lone "-"
// is one argument too many.
std::string usage_error(const Options& options, con::Platforms list) {
  const std::string_view arg = options.fault;
  std::string line = "blackjack: ";
  bool known = flag_of(arg, list) != nullptr;
  for (const std::string_view option : kOtherOptions) known = known || arg == option;
  if (arg.size() > 1 && arg[0] == '-' && !known)
    line += "opcion desconocida: ";
  else
    line += "argumento de mas: ";
  // An empty argument is shown as two quotes, or the message would end in nothing.
  line += arg.empty() ? "''" : con::escaped(arg);
  return line + "\n" + usage(list);
}

int write_answer(std::FILE* out, const std::string& text, const char* what, std::FILE* err) {
  // Cleared so that an old error cannot be given as the reason for this one.
  errno = 0;
  // Buffered output fails late: only the flush tells whether it reached its file.
  const bool written = std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0 && !std::ferror(out);
  if (written) return 0;
  // A failure that set no errno is reported as EIO, so the line never gives success as its reason.
  std::fprintf(err, "blackjack: no se puede escribir %s: %s\n", what,
               std::strerror(errno != 0 ? errno : EIO));
  return 1;
}
