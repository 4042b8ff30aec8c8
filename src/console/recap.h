// SPDX-License-Identifier: MIT
// The table as it stands, said again when a player who hears the game asks for it ("?"):
// of every line the game has written, and of every picture it has announced, those the
// screen still shows, box by box of the screen's double frames (the left column of boxes
// top to bottom, then the next column), and in each box in the order they were last
// written; an answer still shown after its question is said with it, as the option it chose.
// All of it is taken from what the game wrote and what the screen shows now: nothing here
// knows the game's rules or its state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/grid.h"

namespace con {

class Recap {
 public:
  // A line of text taken down, beginning at `cell` (row by row from 0 at the top left; it
  // may run on past the end of its row). Its decoration is already blanks.
  void line(int cell, std::string text);
  // A line of the game's own for a picture: it stands for the decorative writes that follow
  // it, up to the next announcement, and is shown while most of them are.
  void announced(std::string text);
  // A write that only decorates, at (x, y).
  void decoration(int x, int y, std::string_view cp437);
  void reset();

  // The lines `screen` still shows, in the order they are said again (code page 437).
  std::vector<std::string> lines(const Grid& screen) const;

 private:
  struct Cell {
    int cell;
    std::uint8_t ch;
  };
  struct Entry {
    int cell = 0;             // a line's first character
    std::string text;
    std::uint64_t order = 0;  // when it was last written
    bool picture = false;
    std::vector<Cell> cells;  // a picture's cells, as last drawn
  };
  // At most this many entries: the oldest are no longer on the screen long before.
  static constexpr std::size_t kKept = 160;
  // The cells a picture keeps: a card's face has three, a title's block letters some 250.
  static constexpr std::size_t kPictureCells = 512;

  void add(Entry entry);

  std::vector<Entry> entries_;
  std::uint64_t next_order_ = 0;
  std::uint64_t claiming_ = 0;  // the order of the announcement that takes decorations; 0 none
};

}  // namespace con
