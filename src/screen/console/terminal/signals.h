// Signals while the game runs: handlers that only note the signal in a pipe (the event loop
// reads it at its next wake-up), and crash handlers that give the terminal back and die.
#pragma once

#include <csignal>
#include <string>
#include <vector>

namespace con::term::signals {

// Installs the handlers. A signal the parent left ignored (nohup) stays ignored.
bool install(std::string& error);
// Puts back the handlers found at install.
void uninstall();

// The pipe's reading end, for poll.
int wake_fd();
// The signals noted since the last call, each once, in the order they first came.
std::vector<int> take();

// The signals the event loop handles; other threads block them so that they reach it.
sigset_t handled_set();

// Ctrl-Z: the default action (stop), after which the game's handler is back.
void stop_now();
// Ends the process by `sig` with its default action, as if the game had not caught it.
[[noreturn]] void die_by(int sig);

}  // namespace con::term::signals
