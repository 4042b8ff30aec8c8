// SPDX-License-Identifier: MIT
// The renderer writing into libvterm, and what each cell must show.
#include "vterm/renderer_check.h"

#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "console/cp437.h"
#include "platform/terminal/frame_sink.h"
#include "platform/terminal/notice.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/screen_diff.h"
#include "vterm/terminfo_entry.h"

namespace vt {

using con::term::Palette;

// The fields run name, entry, unicode, vga, palette, indexed, synchronized, so an entry that sets
// the last must spell out the 8 before it. Names must differ in their letters and digits, since
// the test listing drops everything else from them. The static vector keeps the returned reference
// good for the whole run.
const std::vector<Kind>& terminal_kinds() {
  static const std::vector<Kind> kinds = {
      {"256 colours, VGA palette", "xterm-256color", true, true, Palette::Cube},
      {"256 colours under tmux, VGA palette", "tmux-256color", true, true, Palette::Cube},
      {"direct colour, synchronized output", "xterm-direct", true, true, Palette::Direct, 8, true},
      {"16 colours (the terminal's palette)", "xterm-256color", true, false, Palette::Sixteen},
      {"direct colour, the terminal's palette", "xterm-direct", true, false, Palette::Eight},
      {"8 colours, bold for bright", "xterm", true, true, Palette::Eight},
      {"8 colours under screen", "screen", true, true, Palette::Eight},
      {"Linux console", "linux", true, true, Palette::Eight},
      {"monochrome", "vt100", true, true, Palette::None},
      {"256 colours, stand-ins, synchronized output", "xterm-256color", false, true, Palette::Cube,
       8, true},
      {"screen, stand-ins", "screen", false, true, Palette::Eight},
      {"Linux console, stand-ins", "linux", false, true, Palette::Eight},
      {"monochrome, stand-ins", "vt100", false, true, Palette::None},
  };
  return kinds;
}

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name << " (" << kind.term << ")"; }

// The range check keeps the index inside the 31 entries: 'q' is 0x71 and takes entry 17, 0x2500,
// while a letter below 0x60 or above 0x7E gives 0 and the caller keeps the character as sent.
char32_t dec_graphics(char letter) {
  // 0x60 to 0x7E as libvterm draws them.
  static constexpr char32_t kTable[31] = {
      0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1, 0x2424, 0x240B, 0x2518,
      0x2510, 0x250C, 0x2514, 0x253C, 0x23BA, 0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C, 0x2524,
      0x2534, 0x252C, 0x2502, 0x2A7D, 0x2A7E, 0x03C0, 0x2260, 0x00A3, 0x00B7};
  if (letter < 0x60 || letter > 0x7E) return 0;
  return kTable[letter - 0x60];
}

namespace {

// `digits` is a minimum: hex(0x1F, 4) gives "001F", and a longer value is written in full.
std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string glyph_text(char32_t g) { return g == 0 ? "nothing" : "U+" + hex(g, 4); }

}  // namespace

// The size sits beside the renderer so that the callback given at the start can read the current
// one each time it is asked.
struct RendererCheck::Renderer {
  con::term::Renderer renderer;
  con::term::TerminalSize size;
};

// The locale and the size are set before the renderer starts, as both feed into what it sends. A
// failed start drops `renderer_`, and that null is what started(), draw() and resize() test; the
// emulator is made either way.
RendererCheck::RendererCheck(const Kind& kind, int cols, int rows)
    : renderer_(std::make_unique<Renderer>()), kind_(kind), cols_(cols), rows_(rows) {
  // The renderer and curses take the locale's character set, as in the game.
  std::setlocale(LC_CTYPE, kind.unicode ? "C.UTF-8" : "C");
  renderer_->size = {cols, rows};
  con::term::Renderer::Setup setup;
  setup.unicode = kind.unicode;
  setup.vga = kind.vga;
  setup.synchronized = kind.synchronized;
  setup.term = kind.term;
  // The raw pointer stays good because the renderer that holds the callback lives inside the
  // struct pointed to, on the heap, so it does not move.
  setup.size = [r = renderer_.get()] { return std::optional(r->size); };
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::string error;
  if (!renderer_->renderer.start(null, setup, error)) {
    failure_ = std::string(kind.term) + ": " + error + missing_terminfo_entry(kind.term);
    renderer_.reset();
  } else {
    // tigetstr gives null for a capability the entry lacks and -1 for a name that is no string
    // capability. Both leave `acs_` empty, and stand_in() then falls back to plain characters. It
    // is asked only after a successful start, when curses has the entry loaded.
    if (const char* acsc = tigetstr(const_cast<char*>("acsc"));
        acsc != nullptr && acsc != reinterpret_cast<char*>(-1))
      acs_ = acsc;
    // Pair 0 is the terminal's own colours, hence the 1 taken off: 64 pairs leave 63, more than
    // 256 leave 255, and a terminal without colours leaves 0.
    pair_limit_ = static_cast<std::size_t>(std::clamp(COLOR_PAIRS, 1, 256) - 1);
  }
  if (null >= 0) ::close(null);  // the frames are read from the renderer; nothing is written
  emulator_ = std::make_unique<Emulator>(cols, rows, kind.unicode);
}

RendererCheck::~RendererCheck() {
  if (renderer_) renderer_->renderer.stop();
}

bool RendererCheck::started() const { return renderer_ != nullptr; }

// The new size is stored before repaint(), so the renderer cannot ask for it and get the old one.
// The record of sent cells is forgotten along with the repaint, to keep this side's diff in step
// with the renderer's. The colour pairs stay, since those handed out earlier still hold.
void RendererCheck::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  emulator_->resize(cols, rows);
  if (!renderer_) return;
  renderer_->size = {cols, rows};
  renderer_->renderer.repaint();
  sent_.forget();
  notice_sent_ = false;
}

// Pairs go to colours in the order their cells are sent, first come first served, so the cells
// must be passed in that same order. Once `pair_limit_` is reached nothing more is marked: with 63
// pairs, the 64th new combination stays unpaired and expect() gives it the default colours.
void RendererCheck::note_sent(const con::Cell* cells, int count) {
  for (int i = 0; i < count; ++i) {
    if (paired_[cells[i].attr] || pairs_.size() >= pair_limit_) continue;
    const con::term::Style st = con::term::style_for(cells[i].attr, kind_.palette, kind_.indexed);
    if (kind_.palette == Palette::None || st.fg < 0) continue;
    pairs_.emplace_back(st.fg, st.bg);
    // Every attribute of the same colours shares the pair.
    for (int a = 0; a < 256; ++a) {
      const con::term::Style other =
          con::term::style_for(static_cast<std::uint8_t>(a), kind_.palette, kind_.indexed);
      // Bold and blink are left out, as they are not part of a pair: attributes that differ only
      // in those count as one combination.
      if (other.fg == st.fg && other.bg == st.bg) paired_[static_cast<std::size_t>(a)] = true;
    }
  }
}

// Without colours note_sent() records no pair, so true here lets expect() go by the style's own
// numbers.
bool RendererCheck::has_pair(const con::Cell& cell) const {
  return kind_.palette == Palette::None || paired_[cell.attr];
}

// A negative number stands for the terminal's own colour, which is the default Colour.
Colour RendererCheck::colour(int number) const {
  if (number < 0) return {};
  if (kind_.palette == Palette::Direct) return {Colour::Kind::Rgb, number};
  return {Colour::Kind::Indexed, number};
}

// `acs_` is read two characters at a time: the letter looked for, then the one this terminal is
// sent for it. With "qq", a line-drawing 'q' is sent as 'q' and shows 0x2500. The `i + 1` test
// keeps a string of odd length from being read past its end.
char32_t RendererCheck::stand_in(const con::Fallback& f) const {
  for (std::size_t i = 0; f.line_drawing != '\0' && i + 1 < acs_.size(); i += 2) {
    if (acs_[i] != f.line_drawing) continue;
    const char sent = acs_[i + 1];
    const char32_t g = dec_graphics(sent);
    return g != 0 ? g : static_cast<unsigned char>(sent);
  }
  // A letter the terminal lacks: the plain stand-in.
  return static_cast<unsigned char>(f.ascii);
}

// The style comes from the grid's cell but the pair from the cell last sent, because the two may
// differ where a blank was left alone. Without a pair both colours stay default, while bold and
// blink still apply.
RendererCheck::Expected RendererCheck::expect(const con::Cell& cell, const con::Cell& sent) const {
  Expected e{};
  const con::term::Style style = con::term::style_for(cell.attr, kind_.palette, kind_.indexed);
  if (has_pair(sent)) {
    e.fg = colour(style.fg);
    e.bg = colour(style.bg);
  }
  e.bold = style.bold;
  e.blink = style.blink;
  e.blank = con::term::is_blank(cell);
  if (kind_.unicode) {
    const char32_t g = con::cp437_glyph(cell.ch);
    // wcwidth answers by the locale set in the constructor. A glyph that is not exactly one column
    // wide would shift the rest of its row, so its plain character is expected.
    e.glyph = ::wcwidth(static_cast<wchar_t>(g)) == 1
                  ? g
                  : static_cast<unsigned char>(con::cp437_fallback(cell.ch).ascii);
  } else {
    e.glyph = stand_in(con::cp437_fallback(cell.ch));
  }
  return e;
}

// `col` and `row` count from 0, as the emulator does; the message adds 1 to each.
bool RendererCheck::compare(int col, int row, const con::Cell& cell, const con::Cell& sent,
                            const char* what) {
  const Expected e = expect(cell, sent);
  const Shown s = emulator_->at(col, row);
  // A blank shows its background only: its foreground, bold and blink are not seen, and the
  // renderer leaves a blank over a blank of the same background alone.
  const bool glyph_ok = e.blank ? (s.glyph == ' ' || s.glyph == 0 || s.glyph == 0xA0)
                                : s.glyph == e.glyph;
  const bool ok = glyph_ok && s.width == 1 && s.bg == e.bg &&
                  (e.blank || (s.fg == e.fg && s.bold == e.bold && s.blink == e.blink));
  if (ok) return true;
  failure_ = std::string(kind_.name) + " (" + kind_.term + "), " + std::to_string(cols_) + "x" +
             std::to_string(rows_) + ": frame " + std::to_string(frames_) + ", cell column " +
             std::to_string(col + 1) + " row " + std::to_string(row + 1) + ": " + what + " holds 0x" +
             hex(cell.ch, 2) + " attribute 0x" + hex(cell.attr, 2) + ", to show " +
             (e.blank ? std::string("a blank") : glyph_text(e.glyph)) + " fg " +
             (e.blank ? std::string("any") : describe(e.fg)) + " bg " + describe(e.bg) +
             (e.bold && !e.blank ? " bold" : "") + (e.blink && !e.blank ? " blink" : "") +
             "; the emulator shows " + glyph_text(s.glyph) +
             (s.width != 1 ? " " + std::to_string(s.width) + " cells wide" : std::string()) +
             " fg " + describe(s.fg) + " bg " + describe(s.bg) + (s.bold ? " bold" : "") +
             (s.blink ? " blink" : "");
  return false;
}

// The steps depend on their order: the emulator must have the frame before any cell is read, and
// `sent_` must take in the same grid, once per frame, before compare() uses its rows and pairs.
bool RendererCheck::draw(const con::Grid& grid, bool cursor) {
  if (!renderer_) return false;
  ++frames_;
  renderer_->renderer.draw(grid, cursor);
  const std::string_view frame = renderer_->renderer.last_frame();
  bytes_ += frame.size();
  // VTERM_CHECK_DUMP=FILE keeps every frame fed, to replay one that failed by hand.
  if (const char* dump = std::getenv("VTERM_CHECK_DUMP")) {
    // Opened to append, so frames of several checks gather in one file; a file that cannot be
    // opened is passed over without failing the check.
    if (std::FILE* f = std::fopen(dump, "a")) {
      std::fprintf(f, "--- frame %d, %dx%d\n", frames_, cols_, rows_);
      std::fwrite(frame.data(), 1, frame.size(), f);
      std::fputs("\n", f);
      std::fclose(f);
    }
  }
  emulator_->feed(frame);

  const bool small = cols_ < con::term::kMinCols || rows_ < con::term::kMinRows;
  // The notice takes the grid's place on the screen, so the record of sent cells starts afresh. It
  // is noted once, on the first small frame, and again only after a resize or a frame of the grid.
  if (small && !notice_sent_) {
    sent_.forget();
    const std::vector<con::Cell> notice = con::term::notice_cells(cols_, rows_);
    // One column wide, the last cell is not sent and must not claim a pair; at 1x1 that leaves no
    // cells at all.
    note_sent(notice.data(), static_cast<int>(notice.size()) - (cols_ == 1 ? 1 : 0));
  } else if (!small) {
    const auto stretches = sent_.next(grid, rows_);
    for (const con::term::Stretch& st : stretches)
      note_sent(sent_.row(st.row) + st.col, st.count);
    // Synchronized output only where the terminal has it, and there around every frame
    // that changes two rows or more.
    const std::string_view begin = con::term::kSyncBegin;
    const std::string_view end = con::term::kSyncEnd;
    // The length test keeps a short frame from matching when its beginning and end overlap.
    const bool wrapped = frame.size() >= begin.size() + end.size() &&
                         frame.substr(0, begin.size()) == begin &&
                         frame.substr(frame.size() - end.size()) == end;
    // The search stops before the final letter, so a marker that begins or ends synchronized
    // output is found alike.
    const bool marked = frame.find("\x1b[?2026") != std::string_view::npos;
    // With synchronized output, two stretches must be wrapped, while a single one may go bare
    // provided no stray marker is in it. Without it, one marker anywhere is a failure.
    if (kind_.synchronized ? (stretches.size() > 1 && !wrapped) || (marked && !wrapped) : marked) {
      failure_ = std::string(kind_.name) + " (" + kind_.term + "): frame " +
                 std::to_string(frames_) + " changes " + std::to_string(stretches.size()) +
                 " rows and is " + (wrapped ? "" : "not ") + "wrapped in synchronized output";
      return false;
    }
  }
  notice_sent_ = small;

  if (small) {
    const std::vector<con::Cell> notice = con::term::notice_cells(cols_, rows_);
    for (int y = 0; y < rows_; ++y)
      for (int x = 0; x < cols_; ++x) {
        // One column wide, the bottom-right cell is left blank in the terminal's colours:
        // curses cannot write it there without a cell on its left.
        if (cols_ == 1 && y == rows_ - 1) {
          const Shown s = emulator_->at(x, y);
          if ((s.glyph == ' ' || s.glyph == 0) && s.bg == Colour{}) continue;
          failure_ = std::string(kind_.name) + " (" + kind_.term + "): frame " +
                     std::to_string(frames_) + ", the bottom-right cell of a terminal one " +
                     "column wide is to stay blank; the emulator shows " + glyph_text(s.glyph) +
                     " bg " + describe(s.bg);
          return false;
        }
        // Nothing else is on the screen with the notice, so each cell serves as both the wanted
        // and the sent one, and the cursor is not checked.
        if (const con::Cell& c = notice[static_cast<std::size_t>(y * cols_ + x)];
            !compare(x, y, c, c, "the notice"))
          return false;
      }
    return true;
  }
  // A terminal shorter than the grid shows its top rows only: at 80x40 rows 1 to 40 are compared.
  // The grid counts from 1, `sent_` and the emulator from 0.
  const int rows = std::min(rows_, con::Grid::kRows);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < con::Grid::kCols; ++x)
      if (!compare(x, y, grid.at(x + 1, y + 1), sent_.row(y)[x], "the grid")) return false;
  // Beyond the grid the terminal stays blank in its own colours.
  for (int y = 0; y < rows_; ++y)
    for (int x = y < rows ? con::Grid::kCols : 0; x < cols_; ++x) {
      // At 100x60 this covers columns 81 to 100 beside the grid and whole rows from 51 down.
      const Shown s = emulator_->at(x, y);
      if ((s.glyph != ' ' && s.glyph != 0) || s.bg != Colour{}) {
        failure_ = std::string(kind_.name) + " (" + kind_.term + "): frame " +
                   std::to_string(frames_) + ", cell column " + std::to_string(x + 1) + " row " +
                   std::to_string(y + 1) + ", outside the grid: the emulator shows " +
                   glyph_text(s.glyph) + " bg " + describe(s.bg);
        return false;
      }
    }
  // A cursor on a row the terminal does not have counts as hidden: row 45 of the grid on 40 rows
  // must show none.
  const bool visible = cursor && grid.cursor_y() <= rows_;
  const bool at_place = emulator_->cursor_col() == grid.cursor_x() - 1 &&
                        emulator_->cursor_row() == grid.cursor_y() - 1;
  if (visible && (!emulator_->cursor_visible() || !at_place)) {
    failure_ = std::string(kind_.name) + " (" + kind_.term + "): frame " + std::to_string(frames_) +
               ": the cursor is to show at column " + std::to_string(grid.cursor_x()) + " row " +
               std::to_string(grid.cursor_y()) + "; the emulator has it " +
               (emulator_->cursor_visible() ? "shown" : "hidden") + " at column " +
               std::to_string(emulator_->cursor_col() + 1) + " row " +
               std::to_string(emulator_->cursor_row() + 1);
    return false;
  }
  // Monochrome is exempt: its kinds use the vt100 entry, which has no capability to hide the
  // cursor.
  if (!visible && emulator_->cursor_visible() && kind_.palette != Palette::None) {
    failure_ = std::string(kind_.name) + " (" + kind_.term + "): frame " + std::to_string(frames_) +
               ": the cursor is to be hidden; the emulator shows it";
    return false;
  }
  return true;
}

}  // namespace vt
