// SPDX-License-Identifier: MIT
// The native platforms' way out: atexit and terminate handlers, and _exit past a stuck sound thread.
#include "platform/native/exit_guard.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "console/escaped.h"
#include "platform/native/error_line.h"
#include "platform/native/write_all.h"

namespace con {

namespace {

ExitGuard* g_armed = nullptr;  // restored by atexit if nothing else did

[[noreturn]] void restore_and_terminate() {
  // Entered again from within (the way back itself failed): out at once. Entered by a
  // second thread meanwhile: the first one ends the process.
  static thread_local bool here = false;
  static std::atomic<bool> taken{false};
  if (here) std::_Exit(1);
  here = true;
  if (taken.exchange(true)) {
    for (;;) ::pause();
  }
  try {
    ExitGuard::restore_armed();
  } catch (...) {
  }
  try {
    std::string what = "una excepcion sin tratar";
    try {
      if (const std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
      what = "terminate sin excepcion";
    } catch (const std::exception& e) {
      what += std::string(": ") + e.what();
    } catch (...) {
    }
    native::tell("error interno, el juego termina: " + escaped(what));
  } catch (...) {  // no memory left even for the line: the line without the exception's words
    static constexpr char kLine[] = "blackjack: error interno, el juego termina\n";
    // Past a full disk or a pipe in pieces like any other line, and without allocating.
    native::write_all(STDERR_FILENO, kLine, sizeof kLine - 1);
  }
  // Not exit(): the statics it destroys may be in use by another thread still.
  std::_Exit(1);
}

}  // namespace

void ExitGuard::restore_armed() {
  if (g_armed != nullptr) g_armed->restore_();
}

ExitGuard::~ExitGuard() { disarm(); }

void ExitGuard::write_notes() {
  if (!sound_note_.empty()) native::tell(sound_note_);
  sound_note_.clear();
}

void ExitGuard::install_last_handler() { std::set_terminate(restore_and_terminate); }

void ExitGuard::arm() {
  static const bool registered = std::atexit(restore_armed) == 0;
  (void)registered;
  install_last_handler();
  g_armed = this;
}

void ExitGuard::disarm() {
  if (g_armed == this) g_armed = nullptr;
}

void ExitGuard::leave(int status) {
  restore_();
  write_notes();
  if (sound_stuck_) {
    // A sound thread stuck in the device may hold locks that exit() would wait for (the
    // disk driver's stdio stream), or run on while the statics it uses are destroyed.
    std::fflush(stdout);
    ::_exit(status);
  }
  std::exit(status);
}

}  // namespace con
