// SPDX-License-Identifier: MIT
// Whoever takes down what the game writes, for players who hear or feel it instead of seeing
// it: the transcript, which makes lines of it at once (transcript.h), or a device's record of
// the calls, for lines made elsewhere (the page's reader, a module of its own). The console
// tells the scribe of the device attached, when it has one; the game's own lines for its
// pictures go the same way.
#pragma once

#include <string_view>

namespace con {

class Scribe {
 public:
  // One write of either output channel, begun at (x, y) and leaving the cursor at
  // (end_x, end_y).
  virtual void write(int x, int y, std::string_view cp437, int end_x, int end_y) = 0;
  // A line of the game's own for what the screen shows only as pictures.
  virtual void announce(std::string_view cp437) = 0;
  // The game waits for the player: what it writes next is news.
  virtual void answered() = 0;
  // The game waits for any key.
  virtual void awaiting_key() = 0;
  // A long animation that asks nothing is coming: "<lead> 30 segundos.".
  virtual void pause(std::string_view lead, int ms) = 0;
  // Between the two, what the game writes only decorates (a card's face, an animation's
  // passing frames). They nest.
  virtual void begin_decoration() = 0;
  virtual void end_decoration() = 0;
  // A new game on a fresh console.
  virtual void reset() = 0;

 protected:
  ~Scribe() = default;
};

// The scribe of the device attached; none while it has none (the game's writes are then
// taken down by nobody: they would cost the farewell's thousands of frames for nobody).
Scribe* scribe();

// What the game writes while one lives only decorates. Nests.
class Decorative {
 public:
  Decorative() : scribe_(scribe()) {
    if (scribe_) scribe_->begin_decoration();
  }
  ~Decorative() {
    if (scribe_) scribe_->end_decoration();
  }
  Decorative(const Decorative&) = delete;
  Decorative& operator=(const Decorative&) = delete;

 private:
  Scribe* scribe_;  // the one told of the beginning is told of the end
};

// The game's own line for what the screen shows only as pictures ("Tu carta: J de picas").
inline void announce(std::string_view cp437) {
  if (Scribe* s = scribe()) s->announce(cp437);
}

// Before an animation of `ms` that asks nothing: "<lead> 30 segundos." ("La despedida dura").
inline void announce_pause(std::string_view lead, int ms) {
  if (Scribe* s = scribe()) s->pause(lead, ms);
}

}  // namespace con
