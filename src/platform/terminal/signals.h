// SPDX-License-Identifier: MIT
// Signals while the game runs: handlers that only note the signal in a pipe (the event loop
// reads it at its next wake-up), and crash handlers that give the terminal back and die.
#pragma once

#include <csignal>
#include <string>
#include <vector>

namespace con::term::signals {

// Installs the handlers. A signal the parent left ignored (nohup) stays ignored. SIGPIPE is
// ignored: every write checks for errors, and a write to a closed pipe or socket (a sound
// server gone) then fails with EPIPE instead of ending the game with the terminal raw.
bool install(std::string& error);
// Puts back the handlers found at install.
void uninstall();

// The pipe's reading end, for poll.
int wake_fd();
// Noted instead of SIGWINCH when the kernel sent it, which it does only when the size did
// change (a SIGWINCH from kill may come with the size as it was).
constexpr int kResized = 128;
// The signals noted since the last call, each once, in the order they first came.
std::vector<int> take();
// Whether a noted signal ends the game (all but the resize, suspend and resume ones).
bool ends_game(int sig);

// What threads other than the main one block: every signal but those of a fault in the
// thread itself, so that the rest reach the main thread, and none reaches a thread while
// the main thread holds them during its way out.
sigset_t handled_set();
// Blocks every catchable signal in this thread: arriving now, they are held, not run.
void hold_all(sigset_t* previous = nullptr);

// Ctrl-Z: the default action (stop), after which the game's handler is back.
void stop_now();
// Ends the process by `sig` with its default action, as if the game had not caught it; the
// first signal to end the game wins, whichever thread comes here. Async-signal-safe; every
// other signal stays held.
[[noreturn]] void die_by(int sig);

}  // namespace con::term::signals
