// SPDX-License-Identifier: MIT
// The text screen as the game sees it: 80x50 cells of a code page 437 character and an
// attribute byte, one cursor and one current attribute. Pure: no I/O, no clock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace con {

// The attribute byte, as the PC's text mode reads it.
inline constexpr std::uint8_t kForegroundBits = 0x0F;  // 0-3: the character's colour
inline constexpr std::uint8_t kBrightBit = 0x08;       // of the foreground: colours 8-15
inline constexpr std::uint8_t kBackgroundBits = 0x70;  // 4-6: the colour behind it
inline constexpr int kBackgroundShift = 4;
inline constexpr std::uint8_t kBlinkBit = 0x80;        // 7: the character blinks

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  // light grey on black
  int foreground() const { return attr & kForegroundBits; }
  int background() const { return (attr & kBackgroundBits) >> kBackgroundShift; }
  bool blinks() const { return (attr & kBlinkBit) != 0; }
  bool operator==(const Cell&) const = default;
};

// What a control code asks of the outside world (the grid itself only moves the cursor).
enum class Effect { None, Bell };

class Grid {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 50;

  Grid();

  // Positions are (column, row) counted from 1.
  const Cell& at(int x, int y) const { return cells_[index(x, y)]; }
  // Every cell, row by row from the top left.
  std::span<const Cell, kCols * kRows> cells() const { return cells_; }
  int cursor_x() const { return cx_; }
  int cursor_y() const { return cy_; }
  std::uint8_t attribute() const { return attr_; }
  // Counts the calls that may have changed the grid: while it stands still the grid is the
  // same, and whoever keeps a copy need not compare the cells again.
  std::uint64_t revision() const { return revision_; }

  void set_attribute(std::uint8_t attr) {
    attr_ = attr;
    ++revision_;
  }
  // Off-screen positions are ignored: the cursor stays where it was.
  void move_cursor(int x, int y);
  // Every cell a blank in the current attribute, cursor to (1, 1).
  void clear();

  // Attributed output: character and current attribute at the cursor.
  Effect put_attributed(std::uint8_t ch) {
    ++revision_;
    return put(ch, true);
  }
  // Plain output: the character only; the cell keeps its attribute.
  Effect put_plain(std::uint8_t ch) {
    ++revision_;
    return put(ch, false);
  }
  // `text` as attributed or plain output, the same as putting its characters one by one but
  // a stretch without control codes at a time; returns how many bells it held.
  int write(std::string_view text, bool with_attribute);

  // Every cell from `cells`, row by row (a screen shown elsewhere, copied in); the cursor and
  // the current attribute stay.
  void assign(std::span<const Cell, kCols * kRows> cells);

  // Back to the state of a fresh console: blank light grey on black, cursor (1, 1).
  void reset();

  // Whether any cell has the blink bit: only then does the screen change by itself.
  bool any_blinks() const;

  // Compared at every blocking point where the grid changed (is this what is on show?): the
  // cells as one block of bytes, which a cell-by-cell comparison is many times slower than
  // under the sanitizers. The revision is not compared.
  bool operator==(const Grid& other) const;

 private:
  static int index(int x, int y) { return (y - 1) * kCols + (x - 1); }
  Effect put(std::uint8_t ch, bool with_attribute);
  // Puts the characters at the start of `text` up to its first control code or the end of
  // the cursor's row, whichever comes first; returns how many.
  std::size_t put_run(std::string_view text, bool with_attribute);
  void advance();
  void line_feed();
  void scroll_up();

  std::array<Cell, kCols * kRows> cells_{};
  int cx_ = 1;
  int cy_ = 1;
  std::uint8_t attr_ = 0x07;
  std::uint64_t revision_ = 0;
};

}  // namespace con
