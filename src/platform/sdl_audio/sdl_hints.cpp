// SPDX-License-Identifier: MIT
// The SDL hints every part of the game that opens SDL sets.
#include "platform/sdl_audio/sdl_hints.h"

#include <SDL.h>

namespace con {

void set_sdl_hints() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "blackjack");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "speaker");
}

}  // namespace con
