// The terminal's modes and the process's standard error, saved at start and given back on
// every way out, including from a crash handler (those parts are async-signal-safe).
#pragma once

#include <string>
#include <string_view>

namespace con::term::tty {

// Remembers the modes of the terminal on `fd` as they are now. False (with a reason) when
// `fd` is no terminal.
bool save(int fd, std::string& error);
// Keys one at a time, unechoed, untranslated; Ctrl-C and Ctrl-Z stay signals.
bool enter_game_mode(std::string& error);
// The modes as they were saved (nothing if none were).
void restore_modes();

// Standard error goes to /dev/null while the game runs: sound libraries write there, and
// nothing but the screen may reach the terminal.
void silence_stderr();
void restore_stderr();

// What a crash handler writes to `fd` to give the screen back (attributes off, cursor
// shown, the normal screen), worked out beforehand.
void set_crash_reset(int fd, std::string_view bytes);
// Modes, screen and standard error back, with async-signal-safe calls only.
void crash_restore() noexcept;

}  // namespace con::term::tty
