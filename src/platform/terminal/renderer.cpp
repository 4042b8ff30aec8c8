// SPDX-License-Identifier: MIT
// The ncursesw renderer: curses set-up, cells to curses characters and colour pairs, the
// terminal's size, and its terminfo strings. Curses writes into the frame sink.
#include "platform/terminal/renderer.h"

#include <curses.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <optional>

#include "console/cp437.h"
#include "platform/terminal/attribute.h"
#include "platform/terminal/frame_sink.h"
#include "platform/terminal/notice.h"
#include "platform/terminal/screen_diff.h"
#include "platform/terminal/scroll_region.h"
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

// Sets LINES and COLUMNS while curses starts: it cannot ask a memory file for the size.
// setenv is not thread-safe (another thread's getenv may read the environment while it
// moves), so this must be over before any other thread runs: the terminal backend starts
// the renderer before the speaker, whose thread SDL and the sound server read it in.
class SizeForCurses {
 public:
  explicit SizeForCurses(std::optional<TerminalSize> size) {
    if (!size) return;
    save("LINES", lines_);
    save("COLUMNS", columns_);
    ::setenv("LINES", std::to_string(size->rows).c_str(), 1);
    ::setenv("COLUMNS", std::to_string(size->cols).c_str(), 1);
    set_ = true;
  }
  ~SizeForCurses() {
    if (!set_) return;
    put_back("LINES", lines_);
    put_back("COLUMNS", columns_);
  }

 private:
  static void save(const char* name, std::optional<std::string>& to) {
    if (const char* v = std::getenv(name)) to = v;
  }
  static void put_back(const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  std::optional<std::string> lines_, columns_;
  bool set_ = false;
};

}  // namespace

struct Renderer::State {
  SCREEN* screen = nullptr;
  FrameSink sink;
  int out_fd = -1;
  std::function<std::optional<TerminalSize>()> size;  // the terminal's, unless a test's
  bool unicode = true;
  Palette palette = Palette::None;
  int indexed = 8;  // direct colour: how many low colour numbers are still indexed
  int cols = 0;
  int rows = 0;
  bool in_curses = false;  // false while the terminal is given back (Ctrl-Z)
  bool sent = false;       // anything was ever sent to the terminal
  int cursor = -1;         // curs_set state: -1 unknown, 0 hidden, 1 shown
  ScreenDiff diff;         // the cells stdscr holds
  bool notice = false;     // stdscr holds the notice
  std::vector<std::pair<Style, short>> pairs;  // colours -> colour pair, in order of first use
  short next_pair = 1;
  std::array<wchar_t, 256> glyphs{};  // Unicode glyphs one cell wide, 0 where a stand-in is used
  // The line-drawing letters the terminal has (terminfo acsc). For another, curses has an
  // ASCII stand-in of its own, but sends a run of it (one and a repeat) in the line-drawing
  // set, where it is some other line: a row of down arrows, "v", showed as T-pieces.
  std::string line_drawing;

  short pair_for(const Style& style);
  void put_cells(int y, int x0, const Cell* cells, int n);
  void paint_grid(const Grid& screen);
  void paint_notice();
  void show_cursor(bool on);
  void read_size();
  void send();
};

short Renderer::State::pair_for(const Style& style) {
  if (palette == Palette::None || style.fg < 0) return 0;
  for (const auto& [colours, pair] : pairs)
    if (colours.fg == style.fg && colours.bg == style.bg) return pair;
  // Not pair 0: that is the terminal's own colours, which may not be grey on black. A
  // monochrome terminal, or one out of pairs, gets them all the same. An extended pair:
  // direct colours are RGB values, far beyond a short.
  if (next_pair >= COLOR_PAIRS || next_pair >= 256) return 0;
  if (init_extended_pair(next_pair, style.fg, style.bg) != OK) return 0;
  pairs.emplace_back(Style{style.fg, style.bg}, next_pair);
  return next_pair++;
}

void Renderer::State::put_cells(int y, int x0, const Cell* cells, int n) {
  if (unicode) {
    std::array<cchar_t, 512> row{};
    n = std::min<int>(n, static_cast<int>(row.size()));
    for (int x = 0; x < n; ++x) {
      const Style style = style_for(cells[x].attr, palette, indexed);
      attr_t attrs = A_NORMAL;
      if (style.bold) attrs |= A_BOLD;
      if (style.blink) attrs |= A_BLINK;
      wchar_t text[2] = {glyphs[cells[x].ch], L'\0'};
      if (text[0] == 0) text[0] = static_cast<unsigned char>(cp437_fallback(cells[x].ch).ascii);
      setcchar(&row[static_cast<std::size_t>(x)], text, attrs, pair_for(style), nullptr);
    }
    mvwadd_wchnstr(stdscr, y, x0, row.data(), n);
  } else {
    std::array<chtype, 512> row{};
    n = std::min<int>(n, static_cast<int>(row.size()));
    for (int x = 0; x < n; ++x) {
      const Style style = style_for(cells[x].attr, palette, indexed);
      const Fallback f = cp437_fallback(cells[x].ch);
      chtype ch = f.line_drawing != '\0' && line_drawing.find(f.line_drawing) != std::string::npos
                      ? NCURSES_ACS(f.line_drawing)
                      : static_cast<unsigned char>(f.ascii);
      if (style.bold) ch |= A_BOLD;
      if (style.blink) ch |= A_BLINK;
      row[static_cast<std::size_t>(x)] = ch | COLOR_PAIR(pair_for(style));
    }
    mvwaddchnstr(stdscr, y, x0, row.data(), n);
  }
}

void Renderer::State::paint_grid(const Grid& screen) {
  if (notice) {
    werase(stdscr);
    notice = false;
  }
  for (const Stretch& stretch : diff.next(screen, rows))
    put_cells(stretch.row, stretch.col, diff.row(stretch.row) + stretch.col, stretch.count);
}

void Renderer::State::paint_notice() {
  diff.forget();
  notice = true;
  const std::vector<Cell> cells = notice_cells(cols, rows);
  // Where the terminal cannot turn its margins off, curses writes the bottom-right cell by
  // way of the cell on its left; one column wide there is none, and curses reads outside
  // its line and sends what it finds there. That cell is left blank.
  for (int y = 0; y < rows; ++y) {
    const int count = cols == 1 && y == rows - 1 ? 0 : cols;
    if (count > 0)
      put_cells(y, 0, &cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols)], count);
  }
}

void Renderer::State::show_cursor(bool on) {
  // A hidden cursor may stay wherever curses leaves it, which saves moving it.
  leaveok(stdscr, on ? FALSE : TRUE);
  if (cursor == (on ? 1 : 0)) return;
  curs_set(on ? 1 : 0);
  cursor = on ? 1 : 0;
}

void Renderer::State::read_size() {
  if (const auto now = size()) {
    if (now->rows != LINES || now->cols != COLS) {
      resize_term(now->rows, now->cols);
      // Curses set the scrolling region once, for the size it started with (and sends that
      // with the first frame), and never again for a new size: rows below it would not
      // insert, which curses does to write the bottom-right cell on screen and tmux. Its
      // output is all flushed at this point (see start), so this comes after it; the full
      // clear that follows every change of size puts the cursor where curses expects it.
      reset_scroll_region(sink.file(), now->rows);
    }
  }
  cols = COLS;
  rows = LINES;
}

void Renderer::State::send() {
  if (sink.send(out_fd)) sent = true;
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
  if (!s.sink.open(error)) return false;
  {
    const SizeForCurses size(s.size());
    s.screen = newterm(term, s.sink.file(), stdin);
  }
  if (s.screen == nullptr) {
    error = missing_description(term);
    s.sink.close();
    return false;
  }
  set_term(s.screen);
  typeahead(-1);  // typed keys must not cut a frame short: every frame goes out whole
  scrollok(stdscr, FALSE);
  idlok(stdscr, FALSE);
  idcok(stdscr, FALSE);  // else curses starts each changed row at its leading blanks and skips them
  leaveok(stdscr, TRUE);
  if (has_colors() && start_color() == OK) {
    // Pair 0 as the terminal's own colours: what curses goes back to after each frame then
    // costs nothing to return to.
    use_default_colors();
    // Direct-colour terminfo (RGB) takes colour numbers as RGB values, except the CO lowest.
    const bool rgb = tigetflag(const_cast<char*>("RGB")) > 0;
    const int co = tigetnum(const_cast<char*>("CO"));
    s.indexed = co > 0 ? co : 8;
    s.palette = palette_for(COLORS, rgb, s.indexed, setup.vga);
  }
  if (const char* acsc = capability("acsc"))
    for (const char* p = acsc; p[0] != '\0' && p[1] != '\0'; p += 2) s.line_drawing += p[0];
  for (int ch = 0; ch < 256; ++ch) {
    const char32_t g = cp437_glyph(static_cast<std::uint8_t>(ch));
    const auto wc = static_cast<wchar_t>(g);
    // A glyph the terminal would draw two cells wide (or not at all) takes its stand-in.
    s.glyphs[static_cast<std::size_t>(ch)] = s.unicode && ::wcwidth(wc) == 1 ? wc : L'\0';
  }
  // Curses' set-up into the frame now, so that nothing of it is left in curses' buffer
  // behind what read_size adds (nothing goes to the terminal before the first draw).
  doupdate();
  s.read_size();
  s.in_curses = true;
  return true;
}

void Renderer::draw(const Grid& screen, bool cursor) {
  State& s = *s_;
  if (s.screen == nullptr) return;
  if (!s.in_curses) {
    s.in_curses = true;
    s.read_size();
  }
  if (s.cols < kMinCols || s.rows < kMinRows) {
    if (!s.notice) s.paint_notice();
    s.show_cursor(false);
  } else {
    s.paint_grid(screen);
    const bool visible = cursor && screen.cursor_y() <= s.rows;
    if (visible) wmove(stdscr, screen.cursor_y() - 1, screen.cursor_x() - 1);
    s.show_cursor(visible);
  }
  wnoutrefresh(stdscr);
  doupdate();
  s.send();
}

bool Renderer::size_changed() const {
  const State& s = *s_;
  if (s.screen == nullptr || !s.in_curses) return false;
  const auto size = s.size();
  return size && (size->cols != s.cols || size->rows != s.rows);
}

void Renderer::repaint() {
  State& s = *s_;
  if (s.screen == nullptr || !s.in_curses) return;
  s.read_size();
  s.diff.forget();
  s.notice = false;
  werase(stdscr);
  clearok(curscr, TRUE);
}

void Renderer::leave() {
  State& s = *s_;
  if (s.screen == nullptr || !s.in_curses) return;
  endwin();
  if (s.sent) {
    s.send();
  } else {  // nothing was ever shown: nothing to take back
    s.sink.discard();
  }
  s.in_curses = false;
  s.diff.forget();
  s.notice = false;
  s.cursor = -1;
  clearok(curscr, TRUE);
}

void Renderer::stop() {
  State& s = *s_;
  if (s.screen == nullptr) return;
  leave();
  delscreen(s.screen);
  s.screen = nullptr;
  s.sink.close();
}

void Renderer::bell() {
  if (s_->screen != nullptr && s_->in_curses) beep();
}

bool Renderer::too_small() const {
  return s_->screen != nullptr && (s_->cols < kMinCols || s_->rows < kMinRows);
}

std::string Renderer::crash_reset() const {
  std::string bytes(kSyncEnd);
  if (s_->screen == nullptr) return bytes;
  for (const char* name : {"sgr0", "cnorm", "rmcup"})
    if (const char* cap = capability(name)) bytes += cap;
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
