// SPDX-License-Identifier: MIT
// libvterm behind the emulator's interface, with the one translation this version needs.
#include "vterm/emulator.h"

#include <vterm.h>

#include <cstdio>
#include <cstdlib>

namespace vt {

namespace {

Colour colour_of(const VTermColor& c, bool fg) {
  if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return {};
  if (VTERM_COLOR_IS_INDEXED(&c)) return {Colour::Kind::Indexed, c.indexed.idx};
  return {Colour::Kind::Rgb, (c.rgb.red << 16) | (c.rgb.green << 8) | c.rgb.blue};
}

// libvterm 0.1 reads "38:2::R:G:B" (the colour space left out, as xterm's direct-colour
// terminfo writes it) wrongly: "38:2::255:0:0" comes out #FFFF00. In SGR sequences only (the
// same letters may be text), the empty colour space goes; nothing else changes.
void drop_empty_colour_space(std::string& bytes) {
  for (std::size_t i = bytes.find("\x1b["); i != std::string::npos; i = bytes.find("\x1b[", i + 1)) {
    std::size_t end = i + 2;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x20 &&
           static_cast<unsigned char>(bytes[end]) <= 0x3F)
      ++end;
    if (end >= bytes.size() || bytes[end] != 'm') continue;
    for (const char* form : {"38:2::", "48:2::"}) {
      for (std::size_t at = bytes.find(form, i); at != std::string::npos && at < end;
           at = bytes.find(form, at)) {
        bytes.erase(at + 5, 1);
        --end;
      }
    }
  }
}

// libvterm 0.1 loses the character written after a repeat (REP, CSI n b) that ends one
// short of the right margin. The repeat is spelled out: the last character, n times more.
void spell_out_repeats(std::string& bytes, bool utf8) {
  std::string out;
  std::string last;  // the bytes of the last character written
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x20 &&
             static_cast<unsigned char>(bytes[j]) <= 0x3F)
        ++j;
      if (j < bytes.size() && bytes[j] == 'b' && !last.empty()) {
        const std::string count = bytes.substr(i + 2, j - i - 2);
        const int n = count.empty() ? 1 : std::atoi(count.c_str());
        for (int k = 0; k < n; ++k) out += last;
      } else {
        out.append(bytes, i, j + 1 - i);
      }
      i = j + 1;
      continue;
    }
    if (b == 0x1B) {  // ESC ( X and the like: the escape and its final byte
      std::size_t j = i + 1;
      while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x20 &&
             static_cast<unsigned char>(bytes[j]) <= 0x2F)
        ++j;
      out.append(bytes, i, j + 1 - i);
      i = j + 1;
      continue;
    }
    std::size_t n = 1;
    if (utf8 && b >= 0xC0) n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (b >= 0x20 && b != 0x7F) last.assign(bytes, i, n);
    out.append(bytes, i, n);
    i += n;
  }
  bytes.swap(out);
}

}  // namespace

std::string describe(const Colour& colour) {
  char text[32];
  switch (colour.kind) {
    case Colour::Kind::Default:
      return "default";
    case Colour::Kind::Indexed:
      std::snprintf(text, sizeof text, "index %d", colour.value);
      return text;
    case Colour::Kind::Rgb:
      std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour.value));
      return text;
  }
  return "?";
}

struct Callbacks {
  static int movecursor(VTermPos pos, VTermPos, int, void* user) {
    auto* e = static_cast<Emulator*>(user);
    e->cursor_col_ = pos.col;
    e->cursor_row_ = pos.row;
    return 1;
  }
  static int settermprop(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE)
      static_cast<Emulator*>(user)->cursor_visible_ = value->boolean != 0;
    return 1;
  }
};

Emulator::Emulator(int cols, int rows, bool utf8) : cols_(cols), rows_(rows), utf8_(utf8) {
  open();
}

void Emulator::open() {
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, utf8_ ? 1 : 0);
  screen_ = vterm_obtain_screen(vt_);
  static const VTermScreenCallbacks callbacks = {
      nullptr, nullptr, Callbacks::movecursor, Callbacks::settermprop, nullptr, nullptr, nullptr,
      nullptr};
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

Emulator::~Emulator() { vterm_free(vt_); }

void Emulator::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  vterm_set_size(vt_, rows, cols);
}

void Emulator::feed(std::string_view bytes) {
  bytes_.assign(bytes);
  drop_empty_colour_space(bytes_);
  spell_out_repeats(bytes_, utf8_);
  vterm_input_write(vt_, bytes_.data(), bytes_.size());
  vterm_screen_flush_damage(screen_);
}

Shown Emulator::at(int col, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  Shown s;
  s.glyph = cell.chars[0];
  s.width = cell.width;
  s.fg = colour_of(cell.fg, true);
  s.bg = colour_of(cell.bg, false);
  s.bold = cell.attrs.bold != 0;
  s.blink = cell.attrs.blink != 0;
  return s;
}

}  // namespace vt
