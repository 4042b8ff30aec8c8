// SPDX-License-Identifier: MIT
// A terminal emulator in memory (libvterm): takes the bytes a terminal would get and tells
// what each cell then shows, as a terminal's user would see it.
#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace vt {

struct Colour {
  enum class Kind { Default, Indexed, Rgb };
  Kind kind = Kind::Default;
  int value = 0;  // the index, or 0xRRGGBB
  bool operator==(const Colour&) const = default;
};
std::string describe(const Colour& colour);

struct Shown {
  char32_t glyph = ' ';  // 0 for a cell nothing was written to
  int width = 1;
  Colour fg, bg;
  bool bold = false;
  bool blink = false;
};

class Emulator {
 public:
  // `utf8`: bytes are UTF-8, otherwise one character each.
  Emulator(int cols, int rows, bool utf8);
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void resize(int cols, int rows);
  // Whole frames: a sequence is never cut between two feeds.
  void feed(std::string_view bytes);

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  // Counted from 0.
  Shown at(int col, int row) const;
  int cursor_col() const { return cursor_col_; }
  int cursor_row() const { return cursor_row_; }
  bool cursor_visible() const { return cursor_visible_; }

 private:
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int cols_;
  int rows_;
  int cursor_col_ = 0;
  int cursor_row_ = 0;
  bool cursor_visible_ = true;
  bool utf8_;
  std::string bytes_;

  void open();

  friend struct Callbacks;
};

}  // namespace vt
