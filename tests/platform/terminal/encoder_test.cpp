// SPDX-License-Identifier: MIT
// The bytes the encoder chooses: the shortest move, cells that stay skipped or sent again by
// their length in bytes, colours in one sequence and only where they change, runs, the
// bottom-right cell, and the terminal's state from frame to frame and back to the shell.
#include "platform/terminal/encoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace con::term {
namespace {

std::string tiparm_fill(const std::string& cap, int p1, int p2) {
  const char* s = tiparm(cap.c_str(), p1, p2);
  return s == nullptr ? std::string() : std::string(s);
}

// xterm-256color's strings, as its terminfo entry has them.
Capabilities xterm() {
  Capabilities c;
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.home = "\x1b[H";
  c.cr = "\r";
  c.cuf1 = "\x1b[C";
  c.cub1 = "\b";
  c.cuu1 = "\x1b[A";
  c.cud1 = "\n";
  c.cuf = "\x1b[%p1%dC";
  c.cub = "\x1b[%p1%dD";
  c.cuu = "\x1b[%p1%dA";
  c.cud = "\x1b[%p1%dB";
  c.hpa = "\x1b[%i%p1%dG";
  c.vpa = "\x1b[%i%p1%dd";
  c.ech = "\x1b[%p1%dX";
  c.el = "\x1b[K";
  c.rep = "%p1%c\x1b[%p2%{1}%-%db";
  c.ich = "\x1b[%p1%d@";
  c.smir = "\x1b[4h";
  c.rmir = "\x1b[4l";
  c.smam = "\x1b[?7h";
  c.rmam = "\x1b[?7l";
  c.sgr0 = "\x1b(B\x1b[m";
  c.op = "\x1b[39;49m";
  c.bold = "\x1b[1m";
  c.blink = "\x1b[5m";
  c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.smacs = "\x1b(0";
  c.rmacs = "\x1b(B";
  c.civis = "\x1b[?25l";
  c.cnorm = "\x1b[?12l\x1b[?25h";
  c.smcup = "\x1b[?1049h";
  c.rmcup = "\x1b[?1049l";
  c.clear = "\x1b[H\x1b[2J";
  c.ed = "\x1b[J";
  c.csr = "\x1b[%i%p1%d;%p2%dr";
  c.rmkx = "\x1b[?1l\x1b>";
  c.bel = "\a";
  c.am = c.xenl = c.bce = c.msgr = true;
  return c;
}

// Variants of it, for what other terminals lack or do otherwise.
using Variant = std::function<void(Capabilities&)>;
const Variant kAsIs = [](Capabilities&) {};
const Variant kNoSteps = [](Capabilities& c) {
  c.cuf = c.cub = c.cuu = c.cud = c.hpa = c.vpa = "";
};
const Variant kNoRepeat = [](Capabilities& c) { c.rep = ""; };
const Variant kOtherRepeat = [](Capabilities& c) { c.rep = "\x1b[=%p1%c;%p2%dR"; };
const Variant kNoBce = [](Capabilities& c) {
  c.bce = false;
  c.ech = c.rep = "";
};  // tmux's
const Variant kNoOp = [](Capabilities& c) { c.op = ""; };
const Variant kOddColours = [](Capabilities& c) {  // colours by some other kind of sequence
  c.setaf = "\x1b]F%p1%d\a";
  c.setab = "\x1b]B%p1%d\a";
};
const Variant kWrapAtOnce = [](Capabilities& c) { c.xenl = false; };  // e.g. ansi, cons25
const Variant kWrapAtOnceNoMargins = [](Capabilities& c) {
  c.xenl = false;
  c.smam = c.rmam = "";
};
const Variant kWrapAtOnceNothing = [](Capabilities& c) {
  c.xenl = false;
  c.smam = c.rmam = c.ich = c.ich1 = c.smir = c.rmir = "";
};
const Variant kNoMargin = [](Capabilities& c) { c.am = c.xenl = false; };
const Variant kNoMsgr = [](Capabilities& c) { c.msgr = false; };

constexpr const char* kBlock = "\xE2\x96\x88";  // U+2588, three bytes

TerminalCell cell(const char* text, Style style = {}, bool changed = true) {
  TerminalCell c;
  c.size = static_cast<std::uint8_t>(std::char_traits<char>::length(text));
  for (std::size_t i = 0; i < c.size; ++i) c.text[i] = text[i];
  c.blank = std::string(text) == " ";
  c.style = style;
  c.changed = changed;
  return c;
}
TerminalCell stays(const char* text, Style style = {}) { return cell(text, style, false); }
std::vector<TerminalCell> times(int n, const TerminalCell& c) { return std::vector(n, c); }
std::vector<TerminalCell> join(std::initializer_list<std::vector<TerminalCell>> parts) {
  std::vector<TerminalCell> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// An encoder on a terminal it has just cleared (its own blanks everywhere, nothing of the
// clear's bytes kept), with helpers to place the cursor and send part of a row.
class Terminal {
 public:
  explicit Terminal(const Variant& variant = kAsIs, int cols = 80, int rows = 50)
      : cols_(cols), encoder_(caps(variant), tiparm_fill) {
    encoder_.resize(cols, rows);
    encoder_.begin_frame(false);
    encoder_.discard();
  }
  void cursor_at(int row, int col) {
    encoder_.show_cursor(row, col);
    encoder_.discard();
  }
  // Sends `cells` at `col` of `row` in a row of the grid's 80 cells (the terminal may be
  // wider), the others the terminal's own blanks, which stay.
  std::string put(int row, int col, const std::vector<TerminalCell>& cells) {
    std::vector<TerminalCell> line(static_cast<std::size_t>(std::min(cols_, 80)), stays(" "));
    std::copy(cells.begin(), cells.end(), line.begin() + col);
    encoder_.put_row(row, line, col, col + static_cast<int>(cells.size()) - 1);
    return take();
  }
  std::string take() {
    std::string bytes(encoder_.bytes());
    encoder_.discard();
    return bytes;
  }
  Encoder& encoder() { return encoder_; }

 private:
  static Capabilities caps(const Variant& variant) {
    Capabilities c = xterm();
    variant(c);
    return c;
  }
  int cols_;
  Encoder encoder_;
};

struct Place {
  int row, col;
};

TEST(EncoderTest, TheCursorTakesTheMoveOfFewestBytes) {
  const struct {
    const char* what;
    const Variant& variant;
    Place from, to;
    const char* move;
  } cases[] = {
      {"already there", kAsIs, {5, 10}, {5, 10}, ""},
      {"one right: cuf1", kAsIs, {5, 10}, {5, 11}, "\x1b[C"},
      {"five right: cuf", kAsIs, {5, 10}, {5, 15}, "\x1b[5C"},
      {"three left: three backspaces", kAsIs, {5, 10}, {5, 7}, "\b\b\b"},
      {"eight left: cub", kAsIs, {5, 10}, {5, 2}, "\x1b[8D"},
      {"far left: to the column", kAsIs, {5, 70}, {5, 3}, "\x1b[4G"},
      {"the next row's start: line feed and CR", kAsIs, {5, 10}, {6, 0}, "\n\r"},
      {"one down: a line feed", kAsIs, {5, 10}, {6, 10}, "\n"},
      {"three down: line feeds", kAsIs, {5, 10}, {8, 10}, "\n\n\n"},
      {"five down: cud", kAsIs, {5, 10}, {10, 10}, "\x1b[5B"},
      {"one up", kAsIs, {5, 10}, {4, 10}, "\x1b[A"},
      {"down and left", kAsIs, {5, 30}, {6, 20}, "\n\x1b[10D"},
      {"far away: cup", kAsIs, {2, 70}, {40, 3}, "\x1b[41;4H"},
      {"the top-left corner: home", kAsIs, {30, 40}, {0, 0}, "\x1b[H"},
      {"no counted moves: cup before five cuf1", kNoSteps, {5, 10}, {5, 15}, "\x1b[6;16H"},
      {"no counted moves: two cuf1", kNoSteps, {5, 10}, {5, 12}, "\x1b[C\x1b[C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal t(c.variant);
    t.cursor_at(c.from.row, c.from.col);
    EXPECT_EQ(t.put(c.to.row, c.to.col, {cell("X")}), std::string(c.move) + "X");
  }
}

// Between two changed cells, the cells that stay are moved over unless sending them again
// is shorter, counted in bytes: a block is three.
TEST(EncoderTest, CellsThatStayAreSentAgainOnlyWhereThatIsShorterInBytes) {
  const Style red{1, -1};
  const struct {
    const char* what;
    const Variant& variant;
    std::vector<TerminalCell> cells;  // from column 10, the cursor there
    const char* sent;
  } cases[] = {
      {"one letter", kAsIs, {cell("A"), stays("B"), cell("C")}, "ABC"},
      {"three letters", kAsIs, join({{cell("A")}, times(3, stays("b")), {cell("C")}}), "AbbbC"},
      {"four letters: a tie, moved over", kAsIs,
       join({{cell("A")}, times(4, stays("b")), {cell("C")}}), "A\x1b[4CC"},
      {"no repeat: one block against cuf1, a tie, moved over", kNoRepeat,
       {cell(kBlock), stays(kBlock), cell(kBlock)}, "\xE2\x96\x88\x1b[C\xE2\x96\x88"},
      {"no repeat: five blocks (15 bytes) against cuf (4)", kNoRepeat,
       join({{cell(kBlock)}, times(5, stays(kBlock)), {cell(kBlock)}}),
       "\xE2\x96\x88\x1b[5C\xE2\x96\x88"},
      {"a block that stays between two: one repeat over them (7 bytes against 9)", kAsIs,
       {cell(kBlock), stays(kBlock), cell(kBlock)}, "\xE2\x96\x88\x1b[2b"},
      {"a letter in another colour, which would cost its colour and back", kAsIs,
       {cell("A"), stays("b", red), cell("C")}, "A\x1b[CC"},
      {"letters that stay in a run of the same: one repeat over them", kAsIs,
       join({times(3, cell("a")), times(6, stays("a")), {cell("a")}}), "a\x1b[9b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal t(c.variant);
    t.cursor_at(5, 10);
    EXPECT_EQ(t.put(5, 10, c.cells), c.sent);
  }
}

TEST(EncoderTest, ColoursAndAttributesAreSentWhereTheyChangeInOneSequence) {
  const Style bold_yellow_on_blue{3, 4, true};
  const struct {
    const char* what;
    const Variant& variant;
    TerminalCell before;  // sent first: what the pen then has
    TerminalCell cell;
    const char* sent;  // for `cell`
  } cases[] = {
      {"the same colours: nothing", kAsIs, cell("a", {130, 16}), cell("b", {130, 16}), "b"},
      {"both colours: one sequence", kAsIs, cell("a"), cell("b", {130, 16}),
       "\x1b[38;5;130;48;5;16mb"},
      {"the sixteen's short forms: one sequence", kAsIs, cell("a"), cell("b", {9, 4}),
       "\x1b[91;44mb"},
      {"the background alone", kAsIs, cell("a", {130, 16}), cell("b", {130, 19}), "\x1b[48;5;19mb"},
      {"bold on", kAsIs, cell("a", {3, 4}), cell("b", bold_yellow_on_blue), "\x1b[1mb"},
      {"bold off: all off and the colours again, in one sequence", kAsIs,
       cell("a", bold_yellow_on_blue), cell("b", {3, 4}), "\x1b[0;33;44mb"},
      {"blink off, bold kept", kAsIs, cell("a", {3, 4, true, true}), cell("b", bold_yellow_on_blue),
       "\x1b[0;1;33;44mb"},
      {"the terminal's own colours: op", kAsIs, cell("a", {3, 4}), cell("b"), "\x1b[39;49mb"},
      {"the terminal's own colours without op: all off", kNoOp, cell("a", {3, 4}), cell("b"),
       "\x1b[mb"},
      {"a blank keeps the foreground", kAsIs, cell("a", {3, 4}), cell(" ", {5, 2}), "\x1b[42m "},
      {"a blank keeps bold", kAsIs, cell("a", bold_yellow_on_blue), cell(" ", {7, 4}), " "},
      {"colours by other sequences: one after the other", kOddColours, cell("a"), cell("b", {2, 5}),
       "\x1b]F2\a\x1b]B5\ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal t(c.variant);
    t.cursor_at(3, 0);
    t.put(3, 0, {c.before});
    EXPECT_EQ(t.put(3, 1, {c.cell}), c.sent);
  }
}

TEST(EncoderTest, ColoursGoOffBeforeAMoveOnlyWhereMovingWithThemIsNotSafe) {
  const struct {
    const char* what;
    const Variant& variant;
    const char* sent;  // for "b" four cells right of "a", both yellow on blue
  } cases[] = {
      {"safe (msgr): the move alone", kAsIs, "\x1b[4Cb"},
      {"not safe: all off, the move, the colours again", kNoMsgr, "\x1b[m\x1b[4C\x1b[33;44mb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal t(c.variant);
    t.cursor_at(3, 0);
    t.put(3, 0, {cell("a", {3, 4})});
    EXPECT_EQ(t.put(3, 5, {cell("b", {3, 4})}), c.sent);
  }
}

TEST(EncoderTest, TheLineDrawingSetEndsBeforeAResetThatNeedsNoOtherEnd) {
  Terminal t;
  t.cursor_at(3, 0);
  TerminalCell line = cell("q", {3, 4, true});
  line.line_drawing = true;
  EXPECT_EQ(t.put(3, 0, {line}), "\x1b[1;33;44m\x1b(0q");
  // sgr0 is "\E(B\E[m": the set's end, then the reset joined with the colours.
  EXPECT_EQ(t.put(3, 1, {cell("b", {3, 4})}), "\x1b(B\x1b[0;33;44mb");
}

TEST(EncoderTest, RunsOfOneCharacterTakeTheFewestBytes) {
  const Style blue{7, 4};
  const struct {
    const char* what;
    const Variant& variant;
    int cols;  // of the terminal
    int col;   // where the cells go, the cursor there
    std::vector<TerminalCell> cells;
    const char* sent;
  } cases[] = {
      {"ten letters: one and a repeat", kAsIs, 80, 10, times(10, cell("a")), "a\x1b[9b"},
      {"four letters: the letters", kAsIs, 80, 10, times(4, cell("a")), "aaaa"},
      {"two blocks: the blocks (6 bytes against 7)", kAsIs, 80, 10, times(2, cell(kBlock)),
       "\xE2\x96\x88\xE2\x96\x88"},
      {"three blocks: one and a repeat of its three bytes", kAsIs, 80, 10,
       times(3, cell(kBlock)), "\xE2\x96\x88\x1b[2b"},
      {"blocks to the last column: repeated, and the cursor then unknown", kAsIs, 80, 70,
       times(10, cell(kBlock)), "\xE2\x96\x88\x1b[9b"},
      {"blocks where rep is not ECMA-48's: each sent", kOtherRepeat, 80, 10,
       times(3, cell(kBlock)), "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88"},
      {"letters where rep is not ECMA-48's: its own string", kOtherRepeat, 80, 10,
       times(10, cell("a")), "\x1b[=a;10R"},
      {"blocks without rep: each sent", kNoRepeat, 80, 10, times(3, cell(kBlock)),
       "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88"},
      {"blanks to the terminal's last column: erased to the end of the line", kAsIs, 80, 60,
       times(20, cell(" ", blue)), "\x1b[44m\x1b[K"},
      {"blanks to the grid's end on a wider terminal: erased, not to the end of the line", kAsIs, 100, 60,
       times(20, cell(" ", blue)), "\x1b[44m\x1b[20X"},
      {"blanks of the terminal's own colours on a wider terminal: erased to the end", kAsIs, 100,
       60, join({times(5, cell(" ")), times(15, stays(" "))}), "\x1b[K"},
      {"without a repeat, blanks before more: erased, and the cursor moved on", kNoRepeat, 80, 10,
       join({times(20, cell(" ", blue)), {cell("x", blue)}}), "\x1b[44m\x1b[20X\x1b[20C\x1b[37mx"},
      {"without erasing in colour: the blanks themselves", kNoBce, 80, 70,
       times(10, cell(" ", blue)), "\x1b[44m          "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal t(c.variant, c.cols);
    t.cursor_at(5, c.col);
    EXPECT_EQ(t.put(5, c.col, c.cells), c.sent);
  }
}

// On a terminal whose cursor wraps to the next row at once after the last column, the
// bottom-right cell written as text would scroll the whole screen up.
TEST(EncoderTest, TheBottomRightCellNeverScrollsTheScreen) {
  const struct {
    const char* what;
    const Variant& variant;
    const char* sent;  // for "YZ" at columns 78 and 79 of the bottom row
  } cases[] = {
      {"the wrap waits for a character: as text", kAsIs, "YZ"},
      {"margins that can be turned off: off for it", kWrapAtOnce, "Y\x1b[?7lZ\x1b[?7h"},
      {"otherwise written on its left, then pushed right by an insert", kWrapAtOnceNoMargins,
       "Y\bZ\b\x1b[1@Y"},
      {"no way at all: left as it is", kWrapAtOnceNothing, "Y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal t(c.variant);
    t.cursor_at(49, 78);
    EXPECT_EQ(t.put(49, 78, {cell("Y"), cell("Z")}), c.sent);
  }
}

TEST(EncoderTest, AfterTheLastColumnTheCursorIsWhereTheTerminalKindPutsIt) {
  const struct {
    const char* what;
    const Variant& variant;
    const char* sent;  // for "X" at the start of the next row
  } cases[] = {
      {"the wrap waiting, or done in other ways: unknown, so an absolute move", kAsIs,
       "\x1b[7;1HX"},
      {"wrapped at once: there already", kWrapAtOnce, "X"},
      {"no wrap: still on the last column", kNoMargin, "\n\rX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal t(c.variant);
    t.cursor_at(5, 79);
    t.put(5, 79, {cell("W")});
    EXPECT_EQ(t.put(6, 0, {cell("X")}), c.sent);
    // A repeat that reaches the last column leaves the cursor as text does.
    Terminal r(c.variant);
    r.cursor_at(5, 70);
    EXPECT_EQ(r.put(5, 70, times(10, cell(kBlock))), "\xE2\x96\x88\x1b[9b");
    EXPECT_EQ(r.put(6, 0, {cell("X")}), c.sent);
  }
}

TEST(EncoderTest, TheTerminalIsTakenResetAndGivenBackOnlyWhenNeeded) {
  Encoder e(xterm(), tiparm_fill);
  e.resize(80, 50);
  auto frame = [&e](bool cursor, int row, int col, Style style) {
    e.begin_frame(cursor);
    std::vector<TerminalCell> line(80, stays(" "));
    line[static_cast<std::size_t>(col)] = cell("A", style);
    e.put_row(row, line, col, col);
    if (cursor) e.show_cursor(row, col + 1);
    std::string bytes(e.bytes());
    e.discard();
    return bytes;
  };
  const Style brown{130, 16};
  // Taken: its own screen, the scrolling region, attributes and insert mode off, margins
  // on, a clear, the cursor hidden.
  EXPECT_EQ(frame(false, 0, 0, brown),
            "\x1b[?1049h\x1b[1;50r\x1b(B\x1b[m\x1b[4l\x1b[?7h\x1b[H\x1b[2J\x1b[?25l"
            "\x1b[38;5;130;48;5;16mA");
  // Nothing is reset at the end of a frame: the next needs no colours and no cursor state.
  EXPECT_EQ(frame(false, 0, 2, brown), "\x1b[CA");
  EXPECT_EQ(frame(true, 1, 0, brown), "\n\rA\x1b[?12l\x1b[?25h");
  EXPECT_EQ(frame(true, 1, 2, brown), "\x1b[CA");
  // Given back: attributes off, the cursor on the bottom row and shown, the normal screen.
  e.leave();
  EXPECT_EQ(std::string(e.bytes()), "\x1b[m\x1b[48B\r\x1b[?1049l\r\x1b[?1l\x1b>");
  e.discard();
  EXPECT_EQ(frame(false, 0, 0, brown).substr(0, 15), "\x1b[?1049h\x1b[1;50r");
  // A repaint: reset and cleared, on the screen already taken.
  e.forget();
  EXPECT_EQ(frame(false, 0, 0, brown),
            "\x1b[1;50r\x1b(B\x1b[m\x1b[4l\x1b[?7h\x1b[H\x1b[2J\x1b[?25l"
            "\x1b[38;5;130;48;5;16mA");
}

// The cursor shown again after civis: the first time cnorm in full (the terminal's normal
// cursor, as its description has it), then only the part of it that undoes civis.
TEST(EncoderTest, TheCursorIsShownAgainWithTheShortestStringThatUndoesCivis) {
  const struct {
    const char* what;
    Variant variant;
    const char* again;  // what shows it the second time
  } cases[] = {
      {"xterm: civis is one private mode, whose set is in cnorm", kAsIs, "\x1b[?25h"},
      {"the Linux console: civis is two sequences, so cnorm in full",
       [](Capabilities& c) {
         c.civis = "\x1b[?25l\x1b[?1c";
         c.cnorm = "\x1b[?25h\x1b[?0c";
       },
       "\x1b[?25h\x1b[?0c"},
      {"cnorm without civis's set: cnorm in full",
       [](Capabilities& c) { c.cnorm = "\x1b[?12l\x1b[?34h"; }, "\x1b[?12l\x1b[?34h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Capabilities caps = xterm();
    c.variant(caps);
    Encoder e(caps, tiparm_fill);
    e.resize(80, 50);
    auto frame = [&e](bool cursor) {
      e.begin_frame(cursor);
      if (cursor) e.show_cursor(3, 4);
      std::string bytes(e.bytes());
      e.discard();
      return bytes;
    };
    frame(false);
    EXPECT_EQ(frame(true), "\x1b[4;5H" + caps.cnorm);
    EXPECT_EQ(frame(false), caps.civis);
    EXPECT_EQ(frame(true), c.again);
    EXPECT_EQ(frame(true), "");
    // After a repaint the terminal may have any cursor: cnorm in full again.
    e.forget();
    frame(false);
    EXPECT_EQ(frame(true), "\x1b[4;5H" + caps.cnorm);
  }
}

TEST(WithoutPaddingTest, OnlyPaddingGoes) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
      {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},
      {"$<2.5*/>\x1b[C", "\x1b[C"},
      {"$<x>", "$<x>"},
      {"$<>", "$<>"},
      {"$5", "$5"},
      {"$<3", "$<3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(without_padding(c.in), c.out);
  }
}

}  // namespace
}  // namespace con::term
