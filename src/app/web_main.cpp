// SPDX-License-Identifier: MIT
// The page's entry: one whole game from the loading screen to the farewell, as many times
// as the player asks. The page calls it when the module is ready and from its play-again
// button, never while a game is running. A game ends in the device's leave(), which suspends
// its call tree for good: bj_play returns to the page at the game's first wait, and the page
// hears of the end from the device.
#include <emscripten.h>

#include "console/console.h"
#include "deck/nodos_rastreados.h"
#include "game/juego.h"
#include "mesa/estado.h"
#include "platform/web/web_device.h"

extern "C" EMSCRIPTEN_KEEPALIVE void bj_play() {
  static con::web::WebDevice device;
  // The game before, left where it ended, kept its deck: out of reach now.
  nodos::liberar_huerfanos();
  device.restart();
  reiniciojuego();
  con::attach(device);
  juego();
  con::exit(0);
}
