// SPDX-License-Identifier: MIT
// The program's entry: its options, then the game on the platform they choose.
#include <cstdio>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/platforms.h"
#include "console/console.h"
#include "game/juego.h"
#include "platform/native/error_line.h"
#include "platform/native/exit_guard.h"
#include "platform/native/standard_fds.h"

#ifndef BLACKJACK_VERSION
// Has to be a string literal: main joins it to its neighbours at compile time, giving "blackjack
// 0" with this default.
#define BLACKJACK_VERSION "0"
#endif

int main(int argc, char** argv) {
  con::ExitGuard::install_last_handler();
  // Done before the platform starts: the system hands out the lowest free descriptor, so with 2
  // closed, a file opened later could become standard error.
  con::native::open_missing_standard_fds();
  const con::Platforms list = con::platforms();
  // argc is 0 when the program is started with no name at all.
  const std::size_t count = argc > 1 ? static_cast<std::size_t>(argc - 1) : 0;
  const Options options = parse_options({count > 0 ? argv + 1 : argv, count}, list);
  switch (options.action) {
    case Options::Action::Help:
      return write_answer(stdout, help(list), "la ayuda", stderr);
    case Options::Action::Version:
      return write_answer(stdout, "blackjack " BLACKJACK_VERSION "\n", "la version", stderr);
    case Options::Action::Usage:
      std::fputs(usage_error(options, list).c_str(), stderr);
      return 2;
    case Options::Action::Play:
      break;
  }
  // Help, version and usage errors have already returned, so they never probe the surroundings.
  // The probe runs even when a platform was named.
  const con::Platform& platform =
      con::chosen_platform(options.platform, list, con::look_around(list));
  std::string error;
  const std::unique_ptr<con::Device> device = platform.start(options.settings, error);
  if (!device) {
    con::native::tell(error);
    return 1;
  }
  // attach creates the session that set_sound_off, the game and con::exit go through, so it comes
  // first.
  con::attach(*device);
  if (options.settings.sound_off) con::set_sound_off(true);
  juego();
  // Does not return, so `device` is not destroyed by leaving main's scope.
  con::exit(0);
}
