// SPDX-License-Identifier: MIT
// Frames as terminal bytes: each way to move, set attributes or send a run is tried on a copy
// of the terminal's state, and the shortest in bytes is taken.
#include "platform/terminal/encoder.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace con::term {

namespace {

// The parameters of `s` when it is one SGR sequence of numbers ("\E[1;31m" gives "1;31",
// "\E[m" gives ""): such sequences join into one, their parameters between semicolons.
std::optional<std::string_view> sgr_parameters(std::string_view s) {
  if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return std::nullopt;
  const std::string_view p = s.substr(2, s.size() - 3);
  for (const char c : p)
    if ((c < '0' || c > '9') && c != ';' && c != ':') return std::nullopt;
  return p;
}

std::string repeated(std::string_view s, int n) {
  std::string r;
  r.reserve(s.size() * static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

bool same_look(const TerminalCell& a, const TerminalCell& b) {
  if (a.size != b.size || a.text != b.text || a.line_drawing != b.line_drawing) return false;
  return a.blank ? a.style.bg == b.style.bg : a.style == b.style;
}

std::string_view text_of(const TerminalCell& c) { return {c.text.data(), c.size}; }

// The shortest of the strings offered, if any was.
class Shortest {
 public:
  void offer(std::string s) {
    if (!best_ || s.size() < best_->size()) best_ = std::move(s);
  }
  bool found() const { return best_.has_value(); }
  std::string take() { return best_ ? std::move(*best_) : std::string(); }
  std::size_t size() const { return best_ ? best_->size() : 0; }

 private:
  std::optional<std::string> best_;
};

}  // namespace

std::string without_padding(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      std::size_t j = i + 2;
      while (j < s.size() &&
             ((s[j] >= '0' && s[j] <= '9') || s[j] == '.' || s[j] == '*' || s[j] == '/'))
        ++j;
      if (j > i + 2 && j < s.size() && s[j] == '>') {
        i = j;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

Encoder::Encoder(const Capabilities& caps, FillParameters fill_parameters)
    : caps_(caps), fill_(std::move(fill_parameters)) {
  // The strings without parameters lose their padding now, the others once filled in.
  for (std::string* s :
       {&caps_.home,  &caps_.cr,    &caps_.cuf1,  &caps_.cub1,  &caps_.cuu1,  &caps_.cud1,
        &caps_.el,    &caps_.ich1,  &caps_.smir,  &caps_.rmir,  &caps_.smam,  &caps_.rmam,
        &caps_.sgr0,  &caps_.op,    &caps_.bold,  &caps_.blink, &caps_.smacs, &caps_.rmacs,
        &caps_.enacs, &caps_.civis, &caps_.cnorm, &caps_.smcup, &caps_.rmcup, &caps_.clear,
        &caps_.ed,    &caps_.rmkx,  &caps_.bel})
    *s = without_padding(*s);

  // sgr0 is often one SGR sequence, with the line-drawing set's end beside it (xterm's
  // "\E(B\E[m", screen's "\E[m\017"): the sequence alone then does where that set is off,
  // and joins the attributes that follow.
  const std::string& sgr0 = caps_.sgr0;
  for (std::size_t i = sgr0.find("\x1b["); i != std::string::npos;
       i = sgr0.find("\x1b[", i + 1)) {
    const std::size_t end = sgr0.find('m', i);
    if (end == std::string::npos) break;
    const auto params = sgr_parameters(std::string_view(sgr0).substr(i, end + 1 - i));
    if (!params) continue;
    const std::string rest = sgr0.substr(0, i) + sgr0.substr(end + 1);
    if (rest.empty() || rest == caps_.rmacs) {
      reset_combines_ = true;
      reset_sgr_ = sgr0.substr(i, end + 1 - i);
      reset_params_ = params->empty() ? "0" : std::string(*params);
      reset_rest_ = rest;
    }
    break;
  }
  reset_ends_line_drawing_ = !caps_.rmacs.empty() && sgr0.find(caps_.rmacs) != std::string::npos;

  // rep filled for a letter: "x" and the CSI sequence of the count less one, as xterm's.
  repeats_any_character_ = !caps_.rep.empty() && fill(caps_.rep, 'x', 5) == "x\x1b[4b";

  // civis as one private mode reset (Esc [ ? n l), whose set (Esc [ ? n h) is in cnorm.
  show_again_ = caps_.cnorm;
  const std::string& civis = caps_.civis;
  if (civis.size() > 4 && civis.compare(0, 3, "\x1b[?") == 0 && civis.back() == 'l' &&
      std::all_of(civis.begin() + 3, civis.end() - 1, [](char c) { return c >= '0' && c <= '9'; })) {
    std::string show = civis;
    show.back() = 'h';
    if (caps_.cnorm.find(show) != std::string::npos) show_again_ = show;
  }
}

std::string Encoder::fill(const std::string& cap, int p1, int p2) const {
  if (cap.empty()) return {};
  return without_padding(fill_(cap, p1, p2));
}

bool Encoder::can_repeat(const TerminalCell& cell) const {
  return !caps_.rep.empty() && (cell.size == 1 || repeats_any_character_);
}

// `text` and the same n - 1 times more, as a repeat; empty where the terminal has none for it.
std::string Encoder::repeat(std::string_view text, int n) const {
  if (caps_.rep.empty() || n < 2) return {};
  if (text.size() == 1) return fill(caps_.rep, static_cast<unsigned char>(text[0]), n);
  if (!repeats_any_character_) return {};
  std::string r(text);
  r += "\x1b[";
  r += std::to_string(n - 1);
  r += 'b';
  return r;
}

const std::string& Encoder::stepped(Step step, int n) const {
  static const std::string kNone;
  const std::string* const caps[kSteps] = {&caps_.cuf, &caps_.cub, &caps_.cuu, &caps_.cud,
                                           &caps_.hpa, &caps_.vpa, &caps_.ech};
  const std::string* cap = caps[step];
  if (cap->empty() || n < 0 || n > 0xFFFF) return kNone;
  auto& cache = steps_[step];
  if (static_cast<std::size_t>(n) >= cache.size()) cache.resize(static_cast<std::size_t>(n) + 1);
  std::string& s = cache[static_cast<std::size_t>(n)];
  if (s.empty()) s = fill(*cap, n);
  return s;
}

std::string Encoder::vertical(int from, int to, bool& ok) const {
  ok = true;
  if (from == to) return {};
  const int d = std::abs(to - from);
  Shortest best;
  if (const std::string& s = stepped(to > from ? kDown : kUp, d); !s.empty()) best.offer(s);
  if (const std::string& s = stepped(kRow, to); !s.empty()) best.offer(s);
  // One step down is mostly a line feed, which moves down alone: the game's terminal modes
  // add no carriage return to it.
  const std::string& one = to > from ? caps_.cud1 : caps_.cuu1;
  if (!one.empty() && (!best.found() || one.size() * static_cast<std::size_t>(d) < best.size()))
    best.offer(repeated(one, d));
  ok = best.found();
  return best.take();
}

std::string Encoder::horizontal(int from, int to, bool& ok) const {
  ok = true;
  if (from == to) return {};
  const int d = std::abs(to - from);
  Shortest best;
  if (const std::string& s = stepped(to > from ? kRight : kLeft, d); !s.empty()) best.offer(s);
  if (const std::string& s = stepped(kColumn, to); !s.empty()) best.offer(s);
  const std::string& one = to > from ? caps_.cuf1 : caps_.cub1;
  if (!one.empty() && (!best.found() || one.size() * static_cast<std::size_t>(d) < best.size()))
    best.offer(repeated(one, d));
  if (!caps_.cr.empty()) {
    if (to == 0) {
      best.offer(caps_.cr);
    } else if (from > 0 && (to < from || !best.found())) {
      bool right = false;
      const std::string rest = horizontal(0, to, right);
      if (right) best.offer(caps_.cr + rest);
    }
  }
  ok = best.found();
  return best.take();
}

std::string Encoder::shortest_move(const State& s, int row, int col) const {
  Shortest best;
  if (!caps_.cup.empty()) best.offer(fill(caps_.cup, row, col));
  bool v = false;
  bool h = false;
  if (s.row >= 0 && s.col >= 0) {
    std::string relative = vertical(s.row, row, v);
    relative += horizontal(s.col, col, h);
    if (v && h) best.offer(std::move(relative));
  }
  if (!caps_.home.empty()) {
    std::string from_home = caps_.home + vertical(0, row, v);
    from_home += horizontal(0, col, h);
    if (v && h) best.offer(std::move(from_home));
  }
  return best.take();
}

void Encoder::move(State& s, std::string& out, int row, int col) const {
  if (s.row == row && s.col == col) return;
  // As curses does: no move in the line-drawing set, nor with attributes set where the
  // terminal does not promise that this is safe.
  if (s.line_drawing != Known::No) set_line_drawing(s, out, false);
  if (!caps_.msgr && (!s.pen_known || s.pen != Style{})) reset(s, out);
  out += shortest_move(s, row, col);
  s.row = row;
  s.col = col;
}

void Encoder::reset(State& s, std::string& out) const {
  if (reset_combines_ && s.line_drawing == Known::No) {
    out += reset_sgr_;
  } else {
    out += caps_.sgr0;
    if (reset_ends_line_drawing_) s.line_drawing = Known::No;
  }
  s.pen = Style{};
  s.pen_known = true;
}

void Encoder::set_pen(State& s, std::string& out, const TerminalCell& cell) const {
  Style want = cell.style;
  // A blank shows only its background: the pen keeps its foreground and attributes.
  if (cell.blank && s.pen_known) {
    want.fg = s.pen.fg;
    want.bold = s.pen.bold;
    want.blink = s.pen.blink;
  }
  if (s.pen_known && s.pen == want) return;
  // Attributes go off only all together, with sgr0; the terminal's own colours come back
  // with op, or else with sgr0 too.
  bool all_off = !s.pen_known || (s.pen.bold && !want.bold) || (s.pen.blink && !want.blink);
  Style from = all_off ? Style{} : s.pen;
  bool own_colours = false;
  if ((from.fg >= 0 && want.fg < 0) || (from.bg >= 0 && want.bg < 0)) {
    if (!caps_.op.empty()) {
      own_colours = true;
      from.fg = from.bg = -1;
    } else {
      all_off = true;
      from = Style{};
    }
  }
  if (cell.blank) {
    want.fg = from.fg;
    want.bold = from.bold;
    want.blink = from.blink;
  }

  struct Piece {
    std::string text;
    std::optional<std::string_view> params;
  };
  std::array<Piece, 5> pieces;
  std::size_t count = 0;
  auto add = [&](std::string text) {
    Piece& p = pieces[count++];
    p.text = std::move(text);
    p.params = sgr_parameters(p.text);
  };
  if (all_off) {
    if (reset_combines_) {
      if (s.line_drawing != Known::No && !reset_rest_.empty()) {
        out += reset_rest_;
        s.line_drawing = Known::No;
      }
      pieces[count++] = {reset_sgr_, std::nullopt};
      pieces[count - 1].params = reset_params_;
    } else {
      pieces[count++] = {caps_.sgr0, std::nullopt};
      if (reset_ends_line_drawing_) s.line_drawing = Known::No;
    }
  }
  if (own_colours) add(caps_.op);
  if (want.bold && !from.bold && !caps_.bold.empty()) add(caps_.bold);
  if (want.blink && !from.blink && !caps_.blink.empty()) add(caps_.blink);
  if (want.fg >= 0 && want.fg != from.fg) add(fill(caps_.setaf, want.fg));
  if (want.bg >= 0 && want.bg != from.bg) add(fill(caps_.setab, want.bg));

  const bool joined = count > 1 && std::all_of(pieces.begin(), pieces.begin() + count,
                                               [](const Piece& p) { return p.params.has_value(); });
  if (joined) {
    out += "\x1b[";
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) out += ';';
      out += *pieces[i].params;
    }
    out += 'm';
  } else {
    for (std::size_t i = 0; i < count; ++i) out += pieces[i].text;
  }
  s.pen = want;
  s.pen_known = true;
}

void Encoder::set_line_drawing(State& s, std::string& out, bool on) const {
  const Known want = on ? Known::Yes : Known::No;
  if (s.line_drawing == want) return;
  out += on ? caps_.smacs : caps_.rmacs;
  s.line_drawing = want;
}

void Encoder::advance(State& s, int cells) const {
  s.col += cells;
  if (s.col < cols_) return;
  if (caps_.xenl) {  // the wrap waits for the next character, on some terminals in other ways
    s.row = s.col = -1;
  } else if (caps_.am) {
    s.col = 0;
    ++s.row;
  } else {
    s.col = cols_ - 1;
  }
}

void Encoder::send_text(State& s, std::string& out, std::span<const TerminalCell> cells, int from,
                        int to) const {
  for (int x = from; x <= to;) {
    const TerminalCell& c = cells[static_cast<std::size_t>(x)];
    int end = x;
    while (end < to && same_look(cells[static_cast<std::size_t>(end) + 1], c)) ++end;
    const int n = end - x + 1;
    set_pen(s, out, c);
    set_line_drawing(s, out, c.line_drawing);
    const std::string_view text = text_of(c);
    const std::string again = repeat(text, n);
    if (!again.empty() && again.size() < text.size() * static_cast<std::size_t>(n)) {
      out += again;
    } else {
      for (int i = 0; i < n; ++i) out += text;
    }
    advance(s, n);
    x = end + 1;
  }
}

int Encoder::put_run(int row, std::span<const TerminalCell> cells, int x, int last) {
  const int n = static_cast<int>(cells.size());
  const TerminalCell& c = cells[static_cast<std::size_t>(x)];
  // The cells that look the same from x on (changed or not), through the last that changed.
  int same = x;
  while (same + 1 < n && same_look(cells[static_cast<std::size_t>(same) + 1], c)) ++same;
  int e = std::min(same, last);
  while (!cells[static_cast<std::size_t>(e)].changed) --e;
  // Sent as text, those that stay are worth taking in only where a repeat covers them; else
  // the run ends at the first that stays, and whether to move over it is decided by its bytes.
  int text_end = e;
  if (!can_repeat(c)) {
    text_end = x;
    while (text_end < e && cells[static_cast<std::size_t>(text_end) + 1].changed) ++text_end;
  }
  // Where writing the bottom-right cell would scroll the screen, it is never written as text.
  if (row == rows_ - 1 && caps_.am && !caps_.xenl && text_end == cols_ - 1) --text_end;

  State best_state;
  std::string best;
  std::size_t best_cost = 0;
  bool found = false;
  int covered = e;
  auto offer = [&](const State& s, std::string& o, std::size_t cost, int through) {
    if (found && cost >= best_cost) return;
    best_state = s;
    best = std::move(o);
    best_cost = cost;
    covered = through;
    found = true;
  };

  if (text_end >= x) {
    State s = st_;
    std::string o;
    move(s, o, row, x);
    send_text(s, o, cells, x, text_end);
    offer(s, o, o.size(), text_end);
  }
  if (c.blank) {
    State s = st_;
    std::string o;
    move(s, o, row, x);
    set_pen(s, o, c);
    // Erasing fills with the colour set only where the terminal says so; elsewhere only a
    // blank of the terminal's own colours can be erased.
    if (caps_.bce || s.pen.bg < 0) {
      // To the end of the line: where the same blank runs to the terminal's last column.
      if (!caps_.el.empty() && same == n - 1 && (n == cols_ || s.pen.bg < 0)) {
        std::string line = o + caps_.el;
        offer(s, line, line.size(), n - 1);
      }
      // The cursor stays: what follows in the row costs a move more.
      if (const std::string& erase = stepped(kErase, e - x + 1); !erase.empty()) {
        std::string run = o + erase;
        const std::size_t then = e < last ? shortest_move(s, row, e + 1).size() : 0;
        offer(s, run, run.size() + then, e);
      }
    }
  }
  if (!found) {
    put_corner(row, cells, x);
    return x + 1;
  }
  out_ += best;
  st_ = best_state;
  return covered + 1;
}

void Encoder::put_corner(int row, std::span<const TerminalCell> cells, int x) {
  const TerminalCell& c = cells[static_cast<std::size_t>(x)];
  if (!caps_.rmam.empty() && !caps_.smam.empty()) {  // margins off: the cell is only a cell
    move(st_, out_, row, x);
    set_pen(st_, out_, c);
    set_line_drawing(st_, out_, c.line_drawing);
    out_ += caps_.rmam;
    out_ += text_of(c);
    out_ += caps_.smam;
    st_.row = st_.col = -1;
    return;
  }
  const bool insert =
      !caps_.ich1.empty() || !caps_.ich.empty() || (!caps_.smir.empty() && !caps_.rmir.empty());
  if (x < 1 || !insert) return;  // the cell stays as it is
  // Written on the cell to its left, and that cell inserted before it, as curses does.
  const TerminalCell& left = cells[static_cast<std::size_t>(x) - 1];
  move(st_, out_, row, x - 1);
  set_pen(st_, out_, c);
  set_line_drawing(st_, out_, c.line_drawing);
  out_ += text_of(c);
  st_.col = x;
  move(st_, out_, row, x - 1);
  set_pen(st_, out_, left);
  set_line_drawing(st_, out_, left.line_drawing);
  if (!caps_.ich1.empty()) {
    out_ += caps_.ich1;
    out_ += text_of(left);
  } else if (!caps_.ich.empty()) {
    out_ += fill(caps_.ich, 1);
    out_ += text_of(left);
  } else {
    out_ += caps_.smir;
    out_ += text_of(left);
    out_ += caps_.rmir;
  }
  st_.col = x;
}

void Encoder::resize(int cols, int rows) {
  cols_ = std::max(cols, 1);
  rows_ = std::max(rows, 1);
  forget();
}

void Encoder::forget() {
  screen_known_ = false;
  st_ = State{};
}

void Encoder::begin_frame(bool cursor) {
  cleared_ = false;
  if (!screen_known_) {
    if (!entered_) out_ += caps_.smcup;
    entered_ = true;
    out_ += caps_.enacs;
    // Some other program's scrolling region would make line feeds scroll.
    if (!caps_.csr.empty()) out_ += fill(caps_.csr, 0, rows_ - 1);
    st_ = State{};
    reset(st_, out_);
    if (st_.line_drawing != Known::No) set_line_drawing(st_, out_, false);
    out_ += caps_.rmir;
    out_ += caps_.smam;
    if (!caps_.clear.empty()) {
      out_ += caps_.clear;
      cleared_ = true;
    } else if (!caps_.ed.empty()) {
      move(st_, out_, 0, 0);
      out_ += caps_.ed;
      cleared_ = true;
    }
    st_.row = st_.col = cleared_ ? 0 : -1;
    screen_known_ = true;
  }
  if (!cursor && st_.cursor_shown != Known::No) {
    out_ += caps_.civis;
    st_.cursor_shown = Known::No;
  }
}

void Encoder::put_row(int row, std::span<const TerminalCell> cells, int first, int last) {
  if (row < 0 || row >= rows_) return;
  last = std::min({last, static_cast<int>(cells.size()) - 1, cols_ - 1});
  int x = std::max(first, 0);
  while (x <= last && !cells[static_cast<std::size_t>(x)].changed) ++x;
  while (x <= last) {
    x = put_run(row, cells, x, last);
    int next = x;
    while (next <= last && !cells[static_cast<std::size_t>(next)].changed) ++next;
    if (next > last) break;
    if (next > x) {
      // Cells that stay, before the next change: moved over, or sent again where shorter.
      const TerminalCell& then = cells[static_cast<std::size_t>(next)];
      State again = st_;
      std::string via_cells;
      move(again, via_cells, row, x);
      send_text(again, via_cells, cells, x, next - 1);
      set_pen(again, via_cells, then);
      set_line_drawing(again, via_cells, then.line_drawing);
      State over = st_;
      std::string via_move;
      move(over, via_move, row, next);
      set_pen(over, via_move, then);
      set_line_drawing(over, via_move, then.line_drawing);
      if (via_cells.size() < via_move.size()) {
        out_ += via_cells;
        st_ = again;
      } else {
        out_ += via_move;
        st_ = over;
      }
    }
    x = next;
  }
}

void Encoder::show_cursor(int row, int col) {
  move(st_, out_, row, col);
  if (st_.cursor_shown != Known::Yes) {
    out_ += st_.cursor_normal ? show_again_ : caps_.cnorm;
    st_.cursor_shown = Known::Yes;
    st_.cursor_normal = true;
  }
}

void Encoder::bell() { out_ += caps_.bel; }

void Encoder::leave() {
  if (!entered_) return;
  if (!st_.pen_known || st_.pen != Style{}) reset(st_, out_);
  if (st_.line_drawing != Known::No) set_line_drawing(st_, out_, false);
  // The bottom row, as curses leaves it: on a terminal without a screen of the program's
  // own, what comes after the game starts below it.
  move(st_, out_, rows_ - 1, 0);
  if (st_.cursor_shown != Known::Yes) out_ += caps_.cnorm;
  out_ += caps_.rmcup;
  // The normal screen's cursor to the start of its line, where the shell's prompt goes; the
  // keypad in the mode a shell expects.
  out_ += caps_.cr;
  out_ += caps_.rmkx;
  entered_ = false;
  forget();
}

}  // namespace con::term
