// SPDX-License-Identifier: MIT
// The bytes that bring a terminal to show what a frame changes, from its terminfo strings:
// the move that is shortest in bytes to each changed cell (or the cells between sent again,
// where that is shorter), colours and attributes set only where they change and in one
// sequence where the terminal's strings allow, and the terminal's state (cursor, colours,
// character set) kept from frame to frame. Pure: strings in, bytes out.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/attribute.h"

namespace con::term {

// A terminal's strings as its terminfo entry holds them (parameters still to fill, padding
// included), each empty where the terminal has none, and the flags the encoder heeds.
struct Capabilities {
  // Moves: to a row and column, to the top-left, to column 0; one step and n steps right,
  // left, up and down; to a column, to a row.
  std::string cup, home, cr, cuf1, cub1, cuu1, cud1, cuf, cub, cuu, cud, hpa, vpa;
  // Erasing n characters or to the end of the line, repeating a character, inserting one
  // (n, one, insert mode on and off), automatic margins on and off.
  std::string ech, el, rep, ich, ich1, smir, rmir, smam, rmam;
  // Attributes: all off, the terminal's own colours, bold, blink, a foreground and a
  // background colour; the line-drawing set on, off, and made available.
  std::string sgr0, op, bold, blink, setaf, setab, smacs, rmacs, enacs;
  // The cursor hidden and shown, the program's own screen taken and given back, the screen
  // cleared (from the cursor on), the scrolling region, the keypad back to normal, the bell.
  std::string civis, cnorm, smcup, rmcup, clear, ed, csr, rmkx, bel;
  bool am = false;    // writing the last column wraps to the next row
  bool xenl = false;  // ...only at the next character (then where the cursor is is unclear)
  bool bce = false;   // erasing fills with the background colour set, not the terminal's own
  bool msgr = false;  // the cursor may move while attributes are set
};

// Fills in a string's parameters: terminfo's tiparm.
using FillParameters = std::function<std::string(const std::string& cap, int p1, int p2)>;

// `s` without terminfo's padding ("$<5>", "$<2*/>"): time for terminals that were slow to
// act, which a write to a terminal emulator does not need.
std::string without_padding(std::string_view s);

// A cell as the terminal is to show it.
struct TerminalCell {
  std::array<char, 4> text{};  // the bytes that show it: UTF-8, or one of the terminal's set
  std::uint8_t size = 1;
  bool line_drawing = false;  // the byte is a letter of the line-drawing set
  bool blank = false;         // only its background shows: its foreground and attributes are free
  Style style;                // colours -1: the terminal's own
  bool changed = true;        // the terminal does not show it yet
};

class Encoder {
 public:
  Encoder(const Capabilities& caps, FillParameters fill_parameters);

  // The terminal's size. What it shows is then unknown.
  void resize(int cols, int rows);
  // The terminal may show anything and be in any state: the next frame resets and clears it.
  void forget();

  // Begins a frame: the terminal taken after start or leave, reset and cleared where its
  // state is unknown, the cursor hidden unless the frame ends with show_cursor.
  void begin_frame(bool cursor);
  // Whether begin_frame cleared the screen: blanks in the terminal's own colours are there.
  bool cleared() const { return cleared_; }
  // Cells `first` to `last` of terminal row `row`, of which only the changed ones must be
  // sent; `cells` is the row from column 0, as the terminal is to show it.
  void put_row(int row, std::span<const TerminalCell> cells, int first, int last);
  // Ends a frame with the cursor shown at `row`, `col` (from 0).
  void show_cursor(int row, int col);
  void bell();
  // Gives the terminal back: attributes off, the cursor shown on the bottom row, the normal
  // screen. The next frame takes it again.
  void leave();

  // What was encoded since the last discard.
  std::string_view bytes() const { return out_; }
  void discard() { out_.clear(); }

 private:
  enum class Known : std::uint8_t { Unknown, No, Yes };
  // What the terminal is in. The cursor's row or column is -1 where it is not known.
  struct State {
    int row = -1;
    int col = -1;
    Style pen;
    bool pen_known = false;
    Known line_drawing = Known::Unknown;
    Known cursor_shown = Known::Unknown;
    bool cursor_normal = false;  // cnorm was sent in full: its other parts are in force
  };

  // Each way of moving a number of steps, with its strings filled in once per number.
  enum Step { kRight, kLeft, kUp, kDown, kColumn, kRow, kErase, kSteps };

  const std::string& stepped(Step step, int n) const;
  std::string fill(const std::string& cap, int p1, int p2 = 0) const;
  bool can_repeat(const TerminalCell& cell) const;
  std::string repeat(std::string_view text, int n) const;
  std::string vertical(int from, int to, bool& ok) const;
  std::string horizontal(int from, int to, bool& ok) const;
  std::string shortest_move(const State& s, int row, int col) const;

  void move(State& s, std::string& out, int row, int col) const;
  void reset(State& s, std::string& out) const;
  void set_pen(State& s, std::string& out, const TerminalCell& cell) const;
  void set_line_drawing(State& s, std::string& out, bool on) const;
  void advance(State& s, int cells) const;
  void send_text(State& s, std::string& out, std::span<const TerminalCell> cells, int from,
                 int to) const;
  int put_run(int row, std::span<const TerminalCell> cells, int x, int last);
  void put_corner(int row, std::span<const TerminalCell> cells, int x);

  Capabilities caps_;  // padding removed
  FillParameters fill_;
  int cols_ = 80;
  int rows_ = 24;
  // sgr0 as one SGR sequence and what else it holds (the line-drawing set off, or nothing):
  // then it combines with other attributes in one sequence.
  bool reset_combines_ = false;
  std::string reset_sgr_;     // its SGR sequence
  std::string reset_params_;  // that sequence's parameters, "0" where it has none
  std::string reset_rest_;    // the rest: rmacs or nothing
  bool reset_ends_line_drawing_ = false;
  // rep is ECMA-48's REP, the character and then Esc [ n-1 b: the terminal repeats the last
  // character it drew, whatever its bytes, so a character of several bytes is repeated too.
  bool repeats_any_character_ = false;
  // What shows the cursor again after civis once cnorm was sent in full: the one part of
  // cnorm that undoes civis (xterm's cnorm also stops the cursor blinking, 13 bytes where
  // this is 6), or cnorm itself.
  std::string show_again_;
  mutable std::array<std::vector<std::string>, kSteps> steps_;

  State st_;
  bool entered_ = false;       // the program's own screen taken (smcup)
  bool screen_known_ = false;  // what the terminal shows is what was sent
  bool cleared_ = false;
  std::string out_;
};

}  // namespace con::term
