// SPDX-License-Identifier: MIT
// Whether the terminal named by $TERM can show the game: known, and able to put the cursor
// anywhere on a screen.
#pragma once

#include <string>

namespace con::term {

// Why nothing can be drawn without TERM.
inline constexpr const char* kTermUnset = "la variable TERM no tiene valor: no se sabe que terminal es";

// True for a terminal type the game can draw on; otherwise false with a one-line reason:
// no TERM, an unknown type, or one that cannot address the cursor (dumb, hard-copy,
// generic). Reads the description only; nothing is sent to the terminal.
bool usable_terminal_type(const char* term, std::string& error);

// True for a known type that shows lines of text but cannot put the cursor anywhere: dumb
// and hard-copy terminals, the game's line edition. Not for generic types ("unknown"),
// which say nothing of the terminal.
bool shows_lines_only(const char* term);

// Why the description of `term` was not found: the type is unknown, or the terminfo
// database could not be read at all (no descriptor left, no memory), said with the reason.
std::string missing_description(const char* term);

}  // namespace con::term
