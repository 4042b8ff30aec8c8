// SPDX-License-Identifier: MIT
// The program's entry: its options, then the game on the backend they choose.
#include <cstdio>
#include <memory>
#include <string>

#include "app/backend_factory.h"
#include "app/options.h"
#include "console/console.h"
#include "game/juego.h"
#include "platform/native/error_line.h"
#include "platform/native/exit_guard.h"
#include "platform/native/standard_fds.h"

#ifndef BLACKJACK_VERSION
#define BLACKJACK_VERSION "0"
#endif

int main(int argc, char** argv) {
  con::ExitGuard::install_last_handler();
  con::native::open_missing_standard_fds();
  // argc is 0 when the program is started with no name at all.
  const std::size_t count = argc > 1 ? static_cast<std::size_t>(argc - 1) : 0;
  const Options options = parse_options({count > 0 ? argv + 1 : argv, count});
  switch (options.action) {
    case Options::Action::Help:
      return write_answer(stdout, kHelp, "la ayuda", stderr);
    case Options::Action::Version:
      return write_answer(stdout, "blackjack " BLACKJACK_VERSION "\n", "la version", stderr);
    case Options::Action::Usage:
      std::fputs(usage_error(options).c_str(), stderr);
      return 2;
    case Options::Action::Play:
      break;
  }
  std::string error;
  const std::unique_ptr<con::Device> backend = con::start_backend(options.screen, error);
  if (!backend) {
    con::native::tell(error);
    return 1;
  }
  con::attach(*backend);
  if (options.sound_off) con::set_sound_off(true);
  juego();
  con::exit(0);
}
