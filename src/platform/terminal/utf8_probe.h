// SPDX-License-Identifier: MIT
// Whether the terminal shows UTF-8, found by asking it: where its cursor stands after one
// character of two bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace con::term {

// Writes one two-byte UTF-8 character at the start of the line, asks for the cursor
// position and wipes the line again. True when the character took one column, false when
// it took two (the terminal shows bytes), nullopt when no answer came within `wait_ms` (an
// answer begun by then gets `wait_ms` more).
// The terminal must already deliver bytes unechoed, one at a time. Bytes read meanwhile
// that are not the answer (keys typed ahead) are appended to `typed`.
std::optional<bool> terminal_shows_utf8(int in_fd, int out_fd, int wait_ms, std::string& typed);

// The column in the first cursor position report (Esc [ row ; col R) of `bytes`, which is
// taken out of them; nullopt while there is none.
std::optional<int> take_cursor_column(std::string& bytes);
// Whether `bytes` end in the first part of a cursor position report (Esc, Esc [, Esc [ row,
// Esc [ row ;, Esc [ row ; column), whose rest is still to come.
bool ends_in_part_of_a_report(std::string_view bytes);

}  // namespace con::term
