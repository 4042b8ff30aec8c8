// SPDX-License-Identifier: MIT
// The terminal's modes and the process's standard error, saved at start and given back on
// every way out, including from a crash handler (those parts are async-signal-safe).
#pragma once

#include <csignal>
#include <string>
#include <string_view>

namespace con::term::tty {

// The terminal on `fd` for this game alone: it must be the controlling terminal (else
// neither Ctrl-C nor a resize would reach the game), the game in its foreground (else it
// would save the modes of whoever holds it) and no other game on it. False with a reason.
bool claim(int fd, std::string& error);
// Whether this game's process group is the foreground one of the terminal on `fd`.
bool in_foreground(int fd);
// The lock goes with the terminal's modes: a game stopped by Ctrl-Z has given them back, and
// another game may use the terminal meanwhile. Until the lock is renewed the way out leaves
// the terminal's modes and screen alone.
void give_up_claim();
// The lock let go: the game is over, or its start-up failed after the claim.
void release_claim();
// Back from the stop: the lock again. False, with the message to show, while another game
// holds it.
bool renew_claim(std::string& error);
// One line, "blackjack: " and `text`, on the standard error the game started with (while it
// runs its own goes to /dev/null).
void tell(std::string_view text);

// Remembers the modes of the terminal on `fd` as they are now. False (with a reason) when
// `fd` is no terminal.
bool save(int fd, std::string& error);
// Keys one at a time, unechoed, untranslated; Ctrl-C and Ctrl-Z stay signals.
bool enter_game_mode(std::string& error);
// The modes as they were saved (nothing if none were).
void restore_modes();

// While one lives, terminal-mode changes and output are made even from a background process
// group, instead of stopping the game by SIGTTOU. For Ctrl-Z's way out (the end holds every
// signal anyway): a wrapper (make, sh -c) stopped by the same Ctrl-Z lets the shell take the
// terminal back before the game has given it back; stopped halfway by SIGTTOU, the game
// would finish that after `fg` and stop itself again, leaving the job stopped. SIGTTOU is
// blocked, for this thread only, rather than ignored: the process's dispositions stay
// untouched and a SIGTTOU that someone sends meanwhile is delivered afterwards.
class BackgroundAllowed {
 public:
  BackgroundAllowed();
  ~BackgroundAllowed();
  BackgroundAllowed(const BackgroundAllowed&) = delete;
  BackgroundAllowed& operator=(const BackgroundAllowed&) = delete;

 private:
  sigset_t previous_;
};

// Standard error goes to /dev/null while the game runs: sound libraries write there, and
// nothing but the screen may reach the terminal.
void silence_stderr();
void restore_stderr();

// What a crash handler writes to `fd` to give the screen back (attributes off, cursor
// shown, the normal screen), worked out beforehand.
void set_crash_reset(int fd, std::string_view bytes);
// Modes, screen and standard error back, with async-signal-safe calls only. Once: a second
// call, from any thread, waits until the first way out has given the terminal back.
void crash_restore() noexcept;

// The orderly way out takes the same turn: true when it is this caller's to give the
// terminal back (then end_restore() when done, the lock released before), false once that is
// done elsewhere.
bool begin_restore() noexcept;
void end_restore() noexcept;

}  // namespace con::term::tty
