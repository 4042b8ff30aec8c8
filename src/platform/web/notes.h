// SPDX-License-Identifier: MIT
// The page's scribe: every call the console makes of it, kept as bytes for the page to hand
// to its reader, a module of its own that makes the lines (the transcript, the recap, the
// spoken forms) and is fetched after the first frame; the game's module carries none of it.
// The reader replays the bytes into the same calls, in the same order.
#pragma once

#include <string>
#include <string_view>

#include "console/scribe.h"

namespace con::web {

class Notes final : public Scribe {
 public:
  void write(int x, int y, std::string_view cp437, int end_x, int end_y) override;
  void announce(std::string_view cp437) override;
  void answered() override;
  void awaiting_key() override;
  void pause(std::string_view lead, int ms) override;
  void begin_decoration() override;
  void end_decoration() override;
  void reset() override;

  // The calls since the last clear, oldest first.
  std::string_view bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  void op(char code);
  void number(unsigned n);
  void text(std::string_view cp437);

  std::string bytes_;
};

// Makes the calls `bytes` holds of `scribe`, in order; a call cut short at the end is left out.
void replay(std::string_view bytes, Scribe& scribe);

}  // namespace con::web
