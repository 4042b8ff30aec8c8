// SPDX-License-Identifier: MIT
// The screen model shown on a terminal: the grid at the top-left, only the cells that changed
// (screen_diff.h) in the fewest bytes (encoder.h), each frame as one write (frame_sink.h); the
// notice (notice.h) instead when the terminal is too small. The terminal's description comes
// from ncursesw: all the curses calls are here.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/grid.h"
#include "console/key.h"

namespace con::term {

struct TerminalSize {
  int cols;
  int rows;
};

class Renderer {
 public:
  struct Setup {
    bool unicode = true;  // glyphs as Unicode, otherwise line drawing and ASCII stand-ins
    bool vga = true;      // the VGA colours where the terminal can show them
    bool synchronized = false;  // the terminal said it has synchronized output (sync_probe.h)
    // For a stand-in terminal (the emulator of the tests): the terminfo entry instead of
    // $TERM, and its size instead of asking `out_fd`.
    std::string term;
    std::function<std::optional<TerminalSize>()> size;
  };

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Reads the description of the terminal named by $TERM, for `out_fd`; nothing is sent
  // before the first draw.
  bool start(int out_fd, const Setup& setup, std::string& error);

  // Shows `screen`, with the cursor at the grid's cursor when `cursor` is set.
  void draw(const Grid& screen, bool cursor);
  // Whether the terminal's size differs from the one last drawn for: one ioctl.
  bool size_changed() const;
  // The terminal changed size, or may show something else: read its size again and send
  // everything at the next draw.
  void repaint();
  // Gives the terminal its normal screen back for a while (the game is stopped); the next
  // draw takes it again.
  void leave();
  // For good. Safe to call again.
  void stop();
  void bell();
  // Whether the terminal, as last measured, is too small for the game (the notice shows).
  bool too_small() const;

  // Bytes that give the normal screen back from a crash handler.
  std::string crash_reset() const;
  // The bytes the last draw or leave sent, empty when it sent nothing.
  std::string_view last_frame() const;
  // The key strings of the terminal's description, for the key decoder.
  std::vector<std::pair<std::string, Key>> key_sequences() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace con::term
