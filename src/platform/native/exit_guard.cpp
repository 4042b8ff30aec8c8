// SPDX-License-Identifier: MIT
// The native platforms' way out: atexit and terminate handlers, and _exit past a stuck sound thread.
#include "platform/native/exit_guard.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace con {

namespace {

ExitGuard* g_armed = nullptr;  // restored by atexit if nothing else did

[[noreturn]] void restore_and_terminate() {
  ExitGuard::restore_armed();
#if defined(__GLIBCXX__)
  __gnu_cxx::__verbose_terminate_handler();
#endif
  std::abort();
}

}  // namespace

void ExitGuard::restore_armed() {
  if (g_armed != nullptr) g_armed->restore_();
}

ExitGuard::~ExitGuard() {
  if (g_armed == this) g_armed = nullptr;
}

void ExitGuard::arm() {
  static const bool registered = std::atexit(restore_armed) == 0;
  (void)registered;
  std::set_terminate(restore_and_terminate);
  g_armed = this;
}

void ExitGuard::disarm() {
  if (g_armed == this) g_armed = nullptr;
}

void ExitGuard::leave(int status) {
  restore_();
  if (sound_stuck_) {
    // A sound thread stuck in the device may hold locks that exit() would wait for (the
    // disk driver's stdio stream), or run on while the statics it uses are destroyed.
    std::fflush(stdout);
    ::_exit(status);
  }
  std::exit(status);
}

}  // namespace con
