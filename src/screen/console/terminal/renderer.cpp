// The ncursesw renderer. Curses writes into a memory file; each frame is then sent with one
// write(), so a terminal never shows half a frame and a slow link gets one packet.
#include "screen/console/terminal/renderer.h"

#include <curses.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>

#include "screen/console/terminal/attribute.h"
#include "screen/console/terminal/cp437.h"

namespace con::term {

namespace {

// DEC private mode 2026: the terminal shows the frame when it is complete. Terminals without
// it ignore both.
constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";

constexpr std::uint8_t kNoticeAttribute = 0x1F;  // white on blue

std::optional<TerminalSize> terminal_size(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return std::nullopt;
  return TerminalSize{ws.ws_col, ws.ws_row};
}

bool write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;  // the terminal is gone: nothing more to show
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

const char* capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

// A memory file curses can write() to like a terminal; emptied after every frame.
int frame_file_descriptor() {
  int fd = ::memfd_create("blackjack-frame", MFD_CLOEXEC);
  if (fd < 0) {
    std::FILE* f = std::tmpfile();
    if (f == nullptr) return -1;
    fd = ::fcntl(fileno(f), F_DUPFD_CLOEXEC, 3);
    std::fclose(f);
  }
  // Appending: after truncation curses writes from the start again.
  if (fd >= 0) ::fcntl(fd, F_SETFL, O_APPEND);
  return fd;
}

// Sets LINES and COLUMNS while curses starts: it cannot ask a memory file for the size.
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

std::vector<std::string> small_terminal_notice(int cols, int rows) {
  return {"LA VENTANA ES MUY PEQUE\xA5" "A",
          "SE NECESITAN " + std::to_string(Renderer::kMinCols) + "x" +
              std::to_string(Renderer::kMinRows) + ", HAY " + std::to_string(cols) + "x" +
              std::to_string(rows)};
}

struct Renderer::State {
  SCREEN* screen = nullptr;
  std::FILE* frame_file = nullptr;
  int frame_fd = -1;
  int out_fd = -1;
  std::function<std::optional<TerminalSize>()> size;  // the terminal's, unless a test's
  bool unicode = true;
  Palette palette = Palette::None;
  int indexed = 8;  // direct colour: the low colour numbers that are still indexed
  int cols = 0;
  int rows = 0;
  bool in_curses = false;  // false while the terminal is given back (Ctrl-Z)
  bool sent = false;       // anything was ever sent to the terminal
  int cursor = -1;         // curs_set state: -1 unknown, 0 hidden, 1 shown
  std::vector<Cell> shown;  // the cells stdscr holds, row by row; empty: repaint all
  bool notice = false;          // stdscr holds the notice
  std::vector<std::pair<Style, short>> pairs;  // colours -> colour pair
  short next_pair = 1;
  std::array<wchar_t, 256> glyphs{};  // Unicode glyphs one cell wide, 0 where a stand-in is used
  std::string frame;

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
  // Pair 0 is the terminal's own colours, which may not be grey on black: never used. An
  // extended pair: direct colours are RGB values, far beyond a short.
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
      chtype ch = f.line_drawing != '\0' ? NCURSES_ACS(f.line_drawing)
                                         : static_cast<unsigned char>(f.ascii);
      if (style.bold) ch |= A_BOLD;
      if (style.blink) ch |= A_BLINK;
      row[static_cast<std::size_t>(x)] = ch | COLOR_PAIR(pair_for(style));
    }
    mvwaddchnstr(stdscr, y, x0, row.data(), n);
  }
}

namespace {

bool blank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0x00 || cell.ch == 0xFF; }

// What the terminal is to show for a cell. A blank shows nothing of its foreground or blink,
// so a blank over a blank of the same background stays as it is: a clear in a new colour
// then costs nothing.
Cell to_show(const Cell& want, const Cell& shown) {
  if (blank(want) && blank(shown) && (want.attr & 0x70) == (shown.attr & 0x70)) return shown;
  return want;
}

}  // namespace

void Renderer::State::paint_grid(const Grid& screen) {
  if (notice) {
    werase(stdscr);
    notice = false;
  }
  const bool fresh = shown.empty();
  if (fresh) shown.resize(static_cast<std::size_t>(Grid::kCols * Grid::kRows));
  const int rows_shown = std::min(rows, Grid::kRows);
  for (int y = 1; y <= rows_shown; ++y) {
    Cell* row = &shown[static_cast<std::size_t>((y - 1) * Grid::kCols)];
    int first = fresh ? 0 : Grid::kCols;
    int last = fresh ? Grid::kCols - 1 : -1;
    for (int x = 0; x < Grid::kCols; ++x) {
      const Cell want = screen.at(x + 1, y);
      const Cell cell = fresh ? want : to_show(want, row[x]);
      if (row[x] != cell) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
      row[x] = cell;
    }
    // Only the changed stretch: curses starts its work at the first cell it is given.
    if (first <= last) put_cells(y - 1, first, row + first, last - first + 1);
  }
}

void Renderer::State::paint_notice() {
  shown.clear();
  notice = true;
  const std::vector<Cell> blanks(static_cast<std::size_t>(cols), Cell{' ', kNoticeAttribute});
  for (int y = 0; y < rows; ++y) put_cells(y, 0, blanks.data(), cols);
  const auto lines = small_terminal_notice(cols, rows);
  const int count = static_cast<int>(lines.size());
  const int gap = rows >= 2 * count + 1 ? 1 : 0;  // a blank row between the lines if it fits
  const int top = std::max(0, (rows - count - gap * (count - 1)) / 2);
  for (int i = 0; i < count && top + i * (1 + gap) < rows; ++i) {
    const std::string& text = lines[static_cast<std::size_t>(i)];
    const int width = std::min(cols, static_cast<int>(text.size()));
    std::vector<Cell> cells(static_cast<std::size_t>(cols), Cell{' ', kNoticeAttribute});
    const int left = (cols - width) / 2;
    for (int k = 0; k < width; ++k)
      cells[static_cast<std::size_t>(left + k)].ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(k)]);
    put_cells(top + i * (1 + gap), 0, cells.data(), cols);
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
    if (now->rows != LINES || now->cols != COLS) resize_term(now->rows, now->cols);
  }
  cols = COLS;
  rows = LINES;
}

void Renderer::State::send() {
  frame.clear();
  std::fflush(frame_file);
  struct stat st {};
  if (::fstat(frame_fd, &st) != 0 || st.st_size <= 0) return;
  const auto size = static_cast<std::size_t>(st.st_size);
  frame.assign(kSyncBegin);
  frame.resize(kSyncBegin.size() + size);
  const ssize_t got = ::pread(frame_fd, frame.data() + kSyncBegin.size(), size, 0);
  while (::ftruncate(frame_fd, 0) != 0 && errno == EINTR) {
  }
  if (got <= 0) return;
  frame.resize(kSyncBegin.size() + static_cast<std::size_t>(got));
  frame.append(kSyncEnd);
  write_all(out_fd, frame.data(), frame.size());
  sent = true;
}

Renderer::Renderer() : s_(std::make_unique<State>()) {}

Renderer::~Renderer() { stop(); }

bool Renderer::start(int out_fd, const Setup& setup, std::string& error) {
  State& s = *s_;
  if (s.screen != nullptr) return true;
  const char* term = setup.term.empty() ? std::getenv("TERM") : setup.term.c_str();
  if (term == nullptr || *term == '\0') {
    error = "la variable TERM no tiene valor: no se sabe que terminal es";
    return false;
  }
  s.out_fd = out_fd;
  s.size = setup.size ? setup.size : [out_fd] { return terminal_size(out_fd); };
  s.unicode = setup.unicode;
  const bool unicode = setup.unicode;
  s.frame_fd = frame_file_descriptor();
  if (s.frame_fd >= 0) s.frame_file = ::fdopen(s.frame_fd, "w");
  if (s.frame_file == nullptr) {
    error = std::string("no se puede preparar la pantalla: ") + std::strerror(errno);
    if (s.frame_fd >= 0) ::close(s.frame_fd);
    s.frame_fd = -1;
    return false;
  }
  {
    const SizeForCurses size(s.size());
    s.screen = newterm(term, s.frame_file, stdin);
  }
  if (s.screen == nullptr) {
    error = std::string("tipo de terminal desconocido: ") + term;
    std::fclose(s.frame_file);
    s.frame_file = nullptr;
    s.frame_fd = -1;
    return false;
  }
  set_term(s.screen);
  typeahead(-1);  // typed keys must not cut a frame short: every frame goes out whole
  scrollok(stdscr, FALSE);
  idlok(stdscr, FALSE);
  idcok(stdscr, FALSE);  // else curses starts each changed row at its leading blanks and skips them
  leaveok(stdscr, TRUE);
  if (has_colors() && start_color() == OK) {
    // Pair 0 is never drawn with; as the terminal's own colours it costs nothing to return to
    // after each frame.
    use_default_colors();
    // Direct-colour terminfo (RGB) takes colour numbers as RGB values, except the CO lowest.
    const bool rgb = tigetflag(const_cast<char*>("RGB")) > 0;
    const int co = tigetnum(const_cast<char*>("CO"));
    s.indexed = co > 0 ? co : 8;
    s.palette = palette_for(COLORS, rgb, s.indexed, setup.vga);
  }
  for (int ch = 0; ch < 256; ++ch) {
    const char32_t g = cp437_glyph(static_cast<std::uint8_t>(ch));
    const auto wc = static_cast<wchar_t>(g);
    // A glyph the terminal would draw two cells wide (or not at all) takes its stand-in.
    s.glyphs[static_cast<std::size_t>(ch)] = unicode && ::wcwidth(wc) == 1 ? wc : L'\0';
  }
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

void Renderer::repaint() {
  State& s = *s_;
  if (s.screen == nullptr || !s.in_curses) return;
  s.read_size();
  s.shown.clear();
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
    std::fflush(s.frame_file);
    while (::ftruncate(s.frame_fd, 0) != 0 && errno == EINTR) {
    }
  }
  s.in_curses = false;
  s.shown.clear();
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
  std::fclose(s.frame_file);
  s.frame_file = nullptr;
  s.frame_fd = -1;
}

void Renderer::bell() {
  if (s_->screen != nullptr && s_->in_curses) beep();
}

std::string_view Renderer::last_frame() const { return s_->frame; }

std::string Renderer::crash_reset() const {
  std::string bytes(kSyncEnd);
  if (s_->screen == nullptr) return bytes;
  for (const char* name : {"sgr0", "cnorm", "rmcup"})
    if (const char* cap = capability(name)) bytes += cap;
  return bytes;
}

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
