// SPDX-License-Identifier: MIT
// The page's entry: one whole game from the loading screen to the farewell, as many times
// as the player asks. The page calls it when the module is ready and from its play-again
// button, never while a game is running.
#include <emscripten.h>

#include "console/console.h"
#include "deck/nodos_rastreados.h"
#include "game/juego.h"
#include "mesa/estado.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_device.h"

extern "C" EMSCRIPTEN_KEEPALIVE int bj_play() {
  static con::web::WebDevice device;
  device.restart();
  reiniciojuego();
  con::attach(device);
  int status = 0;
  try {
    juego();
    con::exit(0);
  } catch (const con::web::GameOver& over) {
    status = over.status;
  }
  // A game that ran out of memory while building a deck left it behind, out of reach.
  nodos::liberar_huerfanos();
  con::web::page::set_state(con::web::page::State::Over);
  return status;
}
