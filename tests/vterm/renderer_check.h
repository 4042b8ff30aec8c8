// SPDX-License-Identifier: MIT
// The terminal renderer checked against a terminal emulator: the renderer draws a grid for
// one kind of terminal (its terminfo entry, Unicode or stand-ins, its colours), the frame
// goes into libvterm, and every cell the emulator then shows must be the grid's cell as the
// renderer maps it.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/grid.h"
#include "platform/terminal/attribute.h"
#include "platform/terminal/screen_diff.h"
#include "vterm/emulator.h"

namespace vt {

struct Kind {
  const char* name;  // for the messages
  const char* term;  // the terminfo entry
  bool unicode;      // a UTF-8 locale; otherwise the line-drawing and letter stand-ins
  bool vga;          // the VGA palette asked for (else the terminal's own colours)
  con::term::Palette palette;  // what the terminal must get
  int indexed = 8;             // on direct colour: how many low numbers are indexed
  bool synchronized = false;   // the terminal said it has synchronized output
};

// Every kind of terminal the game supports.
const std::vector<Kind>& terminal_kinds();
// Its name in test listings.
void PrintTo(const Kind& kind, std::ostream* out);

class RendererCheck {
 public:
  RendererCheck(const Kind& kind, int cols, int rows);
  ~RendererCheck();
  RendererCheck(const RendererCheck&) = delete;
  RendererCheck& operator=(const RendererCheck&) = delete;

  // False, with the reason in failure(), when the renderer cannot start.
  bool started() const;

  // The terminal takes a new size (the renderer is told, as after SIGWINCH).
  void resize(int cols, int rows);

  // Draws `grid`, gives the frame to the emulator and compares every cell and the cursor.
  // False at the first difference, described in failure(): the frame, the cell, what the
  // grid holds and what the emulator shows.
  bool draw(const con::Grid& grid, bool cursor);

  const std::string& failure() const { return failure_; }
  int frames() const { return frames_; }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Expected {
    char32_t glyph;
    bool blank;  // only the background shows
    Colour fg, bg;
    bool bold, blink;
  };
  // `sent`: the cell as the renderer sent it, whose colours decide its colour pair.
  Expected expect(const con::Cell& cell, const con::Cell& sent) const;
  void note_sent(const con::Cell* cells, int count);
  bool has_pair(const con::Cell& cell) const;
  Colour colour(int number) const;
  char32_t stand_in(const con::Fallback& f) const;
  bool compare(int col, int row, const con::Cell& cell, const con::Cell& sent, const char* what);

  struct Renderer;
  std::unique_ptr<Renderer> renderer_;
  Kind kind_;
  std::unique_ptr<Emulator> emulator_;
  std::string acs_;  // the terminal's line-drawing pairs (terminfo acsc)
  // The colour pairs as the renderer hands them out, in the order it sends the cells: the
  // cells it sends (the same pure diff), the colours that got a pair, how many there can be.
  // A terminal of 8 colours has 63 pairs besides the terminal's own for 64 combinations:
  // the colours that come after them show in the terminal's own.
  con::term::ScreenDiff sent_;
  bool notice_sent_ = false;
  std::vector<std::pair<int, int>> pairs_;
  std::array<bool, 256> paired_{};  // by attribute byte: its colours have a pair
  std::size_t pair_limit_ = 0;
  int cols_;
  int rows_;
  int frames_ = 0;
  std::size_t bytes_ = 0;
  std::string failure_;
};

// The glyph a line-drawing letter of the VT100's special graphics shows (libvterm's table),
// or 0 for a letter it does not change.
char32_t dec_graphics(char letter);

}  // namespace vt
