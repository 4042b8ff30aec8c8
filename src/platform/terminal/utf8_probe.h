// SPDX-License-Identifier: MIT
// What the terminal says of itself at start, in one round trip: whether it shows UTF-8
// (where its cursor stands after one character of two bytes) and whether it has
// synchronized output (sync_probe.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/sync_probe.h"

namespace con::term {

// Asks whether the terminal has synchronized output and for the cursor position, which
// every terminal answers last; with `utf8`, first writes one two-byte UTF-8 character at the
// start of the line, and wipes the line again after. Waits for the position up to `wait_ms`
// (an answer begun by then gets `wait_ms` more): without it the terminal has said nothing.
// The terminal must already deliver bytes unechoed, one at a time. Bytes read meanwhile
// that are not the answer (keys typed ahead) are appended to `typed`.
TerminalAnswers ask_terminal(int in_fd, int out_fd, int wait_ms, bool utf8, std::string& typed);

// The column in the first cursor position report (Esc [ row ; col R) of `bytes`, which is
// taken out of them; nullopt while there is none.
std::optional<int> take_cursor_column(std::string& bytes);
// Whether `bytes` end in the first part of a cursor position report (Esc, Esc [, Esc [ row,
// Esc [ row ;, Esc [ row ; column), whose rest is still to come.
bool ends_in_part_of_a_report(std::string_view bytes);

}  // namespace con::term
