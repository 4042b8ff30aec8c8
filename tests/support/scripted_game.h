// SPDX-License-Identifier: MIT
// A whole game on the headless console with typed keys and a chosen calendar second, for the
// tools that show or compare its screens (a PNG, the window's frames, the page's screens).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/headless.h"
#include "game/juego.h"
#include "mesa/estado.h"
#include "support/nodos_contados.h"

namespace testing_support {

// KEYS as given on a command line, with the escapes \n (Enter) and \\ undone.
inline std::string unescape_keys(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
      out += s[++i] == 'n' ? '\n' : '\\';
    } else {
      out += s[i];
    }
  }
  return out;
}

// Plays from a fresh game state until the game exits or the scripted keys run out (the
// device then reports the end of input); the nodes of a hand left unfinished are released.
// `device` is a headless one, or one in front of it.
inline void play_scripted(con::Device& device) {
  reiniciojuego();
  con::attach(device);
  try {
    juego();
    con::exit(0);
  } catch (const con::ExitCalled&) {
  }
  nodos::liberar_huerfanos();
}

}  // namespace testing_support
