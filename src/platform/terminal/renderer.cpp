// SPDX-License-Identifier: MIT
// The terminal renderer: the terminal's description from terminfo (through ncurses), cells to
// the bytes and colours the terminal shows them with, its size. The encoder writes the frames
// into the frame sink.
#include "platform/terminal/renderer.h"

#include <curses.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <optional>
#include <span>

#include "console/cp437.h"
#include "console/utf8.h"
#include "console/escaped.h"
#include "platform/terminal/attribute.h"
#include "platform/terminal/encoder.h"
#include "platform/terminal/frame_sink.h"
#include "platform/terminal/notice.h"
#include "platform/terminal/screen_diff.h"
#include "platform/terminal/terminal_type.h"

namespace con::term {

namespace {

std::optional<TerminalSize> terminal_size(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return std::nullopt;
  return TerminalSize{ws.ws_col, ws.ws_row};
}

const char* capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

std::string string_capability(const char* name) {
  const char* s = capability(name);
  return s == nullptr ? std::string() : std::string(s);
}

bool flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

Capabilities terminal_capabilities() {
  Capabilities c;
  const std::pair<std::string*, const char*> strings[] = {
      {&c.cup, "cup"},     {&c.home, "home"},   {&c.cr, "cr"},       {&c.cuf1, "cuf1"},
      {&c.cub1, "cub1"},   {&c.cuu1, "cuu1"},   {&c.cud1, "cud1"},   {&c.cuf, "cuf"},
      {&c.cub, "cub"},     {&c.cuu, "cuu"},     {&c.cud, "cud"},     {&c.hpa, "hpa"},
      {&c.vpa, "vpa"},     {&c.ech, "ech"},     {&c.el, "el"},       {&c.rep, "rep"},
      {&c.ich, "ich"},     {&c.ich1, "ich1"},   {&c.smir, "smir"},   {&c.rmir, "rmir"},
      {&c.smam, "smam"},   {&c.rmam, "rmam"},   {&c.sgr0, "sgr0"},   {&c.op, "op"},
      {&c.bold, "bold"},   {&c.blink, "blink"}, {&c.setaf, "setaf"}, {&c.setab, "setab"},
      {&c.smacs, "smacs"}, {&c.rmacs, "rmacs"}, {&c.enacs, "enacs"}, {&c.civis, "civis"},
      {&c.cnorm, "cnorm"}, {&c.smcup, "smcup"}, {&c.rmcup, "rmcup"}, {&c.clear, "clear"},
      {&c.ed, "ed"},       {&c.csr, "csr"},     {&c.rmkx, "rmkx"},   {&c.bel, "bel"},
  };
  for (const auto& [field, name] : strings) *field = string_capability(name);
  c.am = flag("am");
  c.xenl = flag("xenl");
  c.bce = flag("bce");
  c.msgr = flag("msgr");
  return c;
}

std::string fill_parameters(const std::string& cap, int p1, int p2) {
  const char* s = tiparm(cap.c_str(), p1, p2);
  return s == nullptr ? std::string() : std::string(s);
}

// The UTF-8 bytes of `c` into `cell`.
void put_utf8(char32_t c, TerminalCell& cell) {
  cell.size = static_cast<std::uint8_t>(utf8::encode(c, cell.text.data()));
}

}  // namespace

struct Renderer::State {
  SCREEN* screen = nullptr;
  std::optional<Encoder> encoder;
  FrameSink sink;
  int out_fd = -1;
  std::function<std::optional<TerminalSize>()> size;  // the terminal's, unless a test's
  bool unicode = true;
  bool synchronized = false;  // the terminal has synchronized output
  // The frame being drawn could tear: see paint_grid.
  bool could_tear = false;
  Palette palette = Palette::None;
  int indexed = 8;  // direct colour: how many low colour numbers are still indexed
  int cols = 0;
  int rows = 0;
  bool in_game = false;  // false while the terminal is given back (Ctrl-Z)
  bool sent = false;     // anything was ever sent to the terminal
  ScreenDiff diff;       // the cells the terminal shows
  bool notice = false;   // the terminal shows the notice
  // The colours that have a colour pair, in order of first use. The terminal's description
  // gives it `pairs` of them, the first for its own colours: the colours that come later
  // show in its own, as they would through curses.
  std::vector<Style> pairs;
  int pair_limit = 0;
  std::array<char32_t, 256> glyphs{};  // Unicode glyphs one cell wide, 0 where a stand-in is used
  // The line-drawing letters the terminal has and the characters it takes for them (terminfo
  // acsc), by letter; 0 where it has none.
  std::array<char, 128> line_drawing{};
  std::vector<TerminalCell> row;  // a row as it is sent

  bool has_pair(const Style& style, bool sent);
  TerminalCell terminal_cell(const Cell& cell, bool sent, bool changed);
  void paint_grid(const Grid& screen, bool cursor);
  void paint_notice();
  void read_size();
  void send();
};

// `sent`: the cell is being sent, and its colours take a pair if they have none yet.
bool Renderer::State::has_pair(const Style& style, bool sent) {
  if (palette == Palette::None || style.fg < 0) return false;
  for (const Style& colours : pairs)
    if (colours.fg == style.fg && colours.bg == style.bg) return true;
  if (!sent || static_cast<int>(pairs.size()) >= pair_limit) return false;
  pairs.push_back(Style{style.fg, style.bg});
  return true;
}

TerminalCell Renderer::State::terminal_cell(const Cell& cell, bool sent, bool changed) {
  TerminalCell out;
  out.style = style_for(cell.attr, palette, indexed);
  if (!has_pair(out.style, sent)) out.style.fg = out.style.bg = -1;
  out.blank = is_blank(cell);
  out.changed = changed;
  if (unicode && glyphs[cell.ch] != 0) {
    put_utf8(glyphs[cell.ch], out);
    return out;
  }
  const Fallback f = cp437_fallback(cell.ch);
  const auto letter = static_cast<unsigned char>(f.line_drawing);
  if (!unicode && letter != 0 && letter < line_drawing.size() && line_drawing[letter] != '\0') {
    out.text[0] = line_drawing[letter];
    out.line_drawing = true;
  } else {
    out.text[0] = f.ascii;
  }
  out.size = 1;
  return out;
}

void Renderer::State::paint_grid(const Grid& screen, bool cursor) {
  if (notice) {  // the notice's colours are all over the terminal
    encoder->forget();
    diff.forget();
    notice = false;
  }
  encoder->begin_frame(cursor);
  // Cleared, the terminal shows blanks of its own colours already.
  const bool cleared = encoder->cleared();
  const std::span<const Stretch> stretches = diff.next(screen, rows);
  // A terminal may show what it has been sent so far at any moment. Within one row that is
  // part of a change along the row, gone at its next refresh (the echo of a key, a blinking
  // word, the cursor moved); a frame that changes two rows or more (a figure moving down,
  // one screen after another) or clears the screen could show its top half over the last
  // frame's bottom: those go out wrapped in synchronized output where the terminal has it.
  could_tear = cleared || stretches.size() > 1;
  for (const Stretch& stretch : stretches) {
    const Cell* cells = diff.row(stretch.row);
    row.resize(Grid::kCols);
    // The stretch's cells in order, as they are sent: the order their colours take pairs
    // in. The encoder looks at the cells around it too, which were sent before.
    for (int x = 0; x < Grid::kCols; ++x) {
      const bool in_stretch = x >= stretch.col && x < stretch.col + stretch.count;
      TerminalCell& c = row[static_cast<std::size_t>(x)];
      c = terminal_cell(cells[x], in_stretch, in_stretch && diff.changed(stretch.row, x));
      if (cleared && c.blank && c.style.bg < 0) c.changed = false;
    }
    encoder->put_row(stretch.row, row, stretch.col, stretch.col + stretch.count - 1);
  }
}

void Renderer::State::paint_notice() {
  diff.forget();
  notice = true;
  could_tear = true;
  encoder->begin_frame(false);
  const std::vector<Cell> cells = notice_cells(cols, rows);
  row.resize(static_cast<std::size_t>(cols));
  // One column wide, the bottom-right cell is left blank in the terminal's own colours: a
  // terminal that wraps there has no cell on its left to write it by way of.
  for (int y = 0; y < rows; ++y) {
    if (cols == 1 && y == rows - 1) break;
    for (int x = 0; x < cols; ++x)
      row[static_cast<std::size_t>(x)] =
          terminal_cell(cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) +
                              static_cast<std::size_t>(x)],
                        true, true);
    encoder->put_row(y, row, 0, cols - 1);
  }
}

void Renderer::State::read_size() {
  if (const auto now = size(); now && (now->cols != cols || now->rows != rows)) {
    cols = now->cols;
    rows = now->rows;
    encoder->resize(cols, rows);
  }
}

void Renderer::State::send() {
  const std::string_view bytes = encoder->bytes();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), sink.file());
  encoder->discard();
  if (sink.send(out_fd, synchronized && could_tear)) sent = true;
  could_tear = false;
}

Renderer::Renderer() : s_(std::make_unique<State>()) {}

Renderer::~Renderer() { stop(); }

bool Renderer::start(int out_fd, const Setup& setup, std::string& error) {
  State& s = *s_;
  if (s.screen != nullptr) return true;
  const char* term = setup.term.empty() ? std::getenv("TERM") : setup.term.c_str();
  if (term == nullptr || *term == '\0') {
    error = kTermUnset;
    return false;
  }
  s.out_fd = out_fd;
  s.size = setup.size ? setup.size : [out_fd] { return terminal_size(out_fd); };
  s.unicode = setup.unicode;
  s.synchronized = setup.synchronized;
  if (!s.sink.open(error)) return false;
  // Curses reads the terminal's description and counts its colours; it draws nothing.
  s.screen = newterm(term, s.sink.file(), stdin);
  if (s.screen == nullptr) {
    error = missing_description(term);
    s.sink.close();
    return false;
  }
  set_term(s.screen);
  if (capability("cup") == nullptr) {
    error = "el terminal " + escaped(term) + " no puede mover el cursor por la pantalla";
    stop();
    return false;
  }
  if (has_colors() && start_color() == OK) {
    // Direct-colour terminfo (RGB) takes colour numbers as RGB values, except the CO lowest.
    const bool rgb = tigetflag(const_cast<char*>("RGB")) > 0;
    const int co = tigetnum(const_cast<char*>("CO"));
    s.indexed = co > 0 ? co : 8;
    s.palette = palette_for(COLORS, rgb, s.indexed, setup.vga);
    // Pair 0 is the terminal's own colours; of the others the game takes at most 255.
    s.pair_limit = std::clamp(COLOR_PAIRS, 1, 256) - 1;
  }
  Capabilities caps = terminal_capabilities();
  if (!caps.smacs.empty())
    if (const char* acsc = capability("acsc"))
      for (const char* p = acsc; p[0] != '\0' && p[1] != '\0'; p += 2) {
        const auto letter = static_cast<unsigned char>(p[0]);
        if (letter < s.line_drawing.size() && s.line_drawing[letter] == '\0')
          s.line_drawing[letter] = p[1];
      }
  for (int ch = 0; ch < 256; ++ch) {
    const char32_t g = cp437_glyph(static_cast<std::uint8_t>(ch));
    // A glyph the terminal would draw two cells wide (or not at all) takes its stand-in.
    s.glyphs[static_cast<std::size_t>(ch)] =
        s.unicode && ::wcwidth(static_cast<wchar_t>(g)) == 1 ? g : U'\0';
  }
  // What curses sends as it starts, out of its buffer and dropped: the encoder takes the
  // terminal itself. Curses writes again only as it stops, after the last frame.
  doupdate();
  s.sink.discard();
  s.encoder.emplace(caps, fill_parameters);
  // Until the terminal tells its size, the one its description (or LINES and COLUMNS) gives.
  s.cols = COLS;
  s.rows = LINES;
  s.encoder->resize(s.cols, s.rows);
  s.read_size();
  s.in_game = true;
  return true;
}

void Renderer::draw(const Grid& screen, bool cursor) {
  State& s = *s_;
  if (s.screen == nullptr) return;
  if (!s.in_game) {
    s.in_game = true;
    s.read_size();
  }
  if (s.cols < kMinCols || s.rows < kMinRows) {
    if (!s.notice) s.paint_notice();
  } else {
    const bool visible = cursor && screen.cursor_y() <= s.rows;
    s.paint_grid(screen, visible);
    if (visible) s.encoder->show_cursor(screen.cursor_y() - 1, screen.cursor_x() - 1);
  }
  s.send();
}

bool Renderer::size_changed() const {
  const State& s = *s_;
  if (s.screen == nullptr || !s.in_game) return false;
  const auto size = s.size();
  return size && (size->cols != s.cols || size->rows != s.rows);
}

void Renderer::repaint() {
  State& s = *s_;
  if (s.screen == nullptr || !s.in_game) return;
  s.read_size();
  s.diff.forget();
  s.notice = false;
  s.encoder->forget();
}

void Renderer::leave() {
  State& s = *s_;
  if (s.screen == nullptr || !s.in_game) return;
  if (s.sent) {
    s.encoder->leave();
    s.send();
  } else {  // nothing was ever shown: nothing to take back
    s.encoder->discard();
    s.sink.discard();
  }
  s.in_game = false;
  s.diff.forget();
  s.notice = false;
}

void Renderer::stop() {
  State& s = *s_;
  if (s.screen == nullptr) return;
  if (s.encoder) leave();
  endwin();
  delscreen(s.screen);
  s.screen = nullptr;
  s.encoder.reset();
  s.sink.close();
}

void Renderer::bell() {
  if (s_->screen != nullptr && s_->in_game) s_->encoder->bell();
}

bool Renderer::too_small() const {
  return s_->screen != nullptr && (s_->cols < kMinCols || s_->rows < kMinRows);
}

std::string Renderer::crash_reset() const {
  // A frame cut short by the crash may have begun synchronized output.
  std::string bytes(s_->synchronized ? kSyncEnd : std::string_view());
  if (s_->screen == nullptr) return bytes;
  for (const char* name : {"sgr0", "cnorm", "rmcup"})
    if (const char* cap = capability(name)) bytes += without_padding(cap);
  return bytes;
}

std::string_view Renderer::last_frame() const { return s_->sink.last(); }

std::vector<std::pair<std::string, Key>> Renderer::key_sequences() const {
  std::vector<std::pair<std::string, Key>> keys;
  if (s_->screen == nullptr) return keys;
  static constexpr const char* kSpecial[] = {
      "kcuu1", "kcud1", "kcuf1", "kcub1", "khome", "kend", "kpp", "knp", "kich1", "kdch1",
      "kcbt",  "kb2",   "kf1",   "kf2",   "kf3",   "kf4",  "kf5", "kf6", "kf7",   "kf8",
      "kf9",   "kf10",  "kf11",  "kf12"};
  for (const char* name : kSpecial)
    if (const char* cap = capability(name)) keys.emplace_back(cap, Key::special());
  if (const char* cap = capability("kent")) keys.emplace_back(cap, Key::character('\r'));
  return keys;
}

}  // namespace con::term
