// SPDX-License-Identifier: MIT
// Terminal modes and standard error: saved once, changed for the game, given back.
#include "platform/terminal/tty.h"

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/native/error_line.h"
#include "platform/native/quiet_stderr.h"
#include "platform/native/write_all.h"

namespace con::term::tty {

namespace {

// Plain globals: the crash handler reads them.
int g_fd = -1;
bool g_saved = false;
termios g_modes{};
int g_stderr_copy = -1;
int g_reset_fd = -1;
char g_reset[256];
std::size_t g_reset_size = 0;
int g_lock_fd = -1;  // the terminal's device, locked while this game holds it
bool g_lock_given_up = false;  // unlocked at a stop (Ctrl-Z), not yet taken back
// Whose turn it is to give the terminal back: nobody's yet, under way, done.
enum Turn : int { kIdle, kUnderWay, kDone };
std::atomic<int> g_turn{kIdle};
static_assert(std::atomic<int>::is_always_lock_free, "read by signal handlers");

}  // namespace

bool claim(int fd, std::string& error) {
  if (::tcgetsid(fd) != ::getsid(0)) {
    error = "el terminal no es el terminal de control del juego (sin el no le llegan Ctrl-C, "
            "Ctrl-Z ni los cambios de tamano)";
    return false;
  }
  if (::tcgetpgrp(fd) != ::getpgrp()) {
    error = "el juego no esta en primer plano: el terminal es de otro programa";
    return false;
  }
  // Another game on the same terminal would save the modes this one sets, and give them
  // back raw at its end.
  if (g_lock_fd < 0) {
    const char* name = ::ttyname(fd);
    const int lock = name == nullptr ? -1 : ::open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
      ::close(lock);
      error = "otro juego ya esta usando este terminal";
      return false;
    }
    g_lock_fd = lock;
    g_lock_given_up = false;
  }
  return true;
}

bool in_foreground(int fd) { return ::tcgetpgrp(fd) == ::getpgrp(); }

void give_up_claim() {
  if (g_lock_fd < 0 || g_lock_given_up) return;
  ::flock(g_lock_fd, LOCK_UN);
  g_lock_given_up = true;
}

void release_claim() {
  if (g_lock_fd >= 0) ::close(g_lock_fd);
  g_lock_fd = -1;
  g_lock_given_up = false;
}

bool renew_claim(std::string& error) {
  if (!g_lock_given_up) return true;
  if (::flock(g_lock_fd, LOCK_EX | LOCK_NB) != 0) {
    error = "otro juego ya esta usando este terminal: este sigue detenido (fg de nuevo cuando aquel termine)";
    return false;
  }
  g_lock_given_up = false;
  return true;
}

void tell(std::string_view text) { native::tell(text, g_stderr_copy >= 0 ? g_stderr_copy : STDERR_FILENO); }

bool save(int fd, std::string& error) {
  termios modes{};
  if (::tcgetattr(fd, &modes) != 0) {
    error = std::string("no se pueden leer los modos del terminal: ") + std::strerror(errno);
    return false;
  }
  g_fd = fd;
  g_modes = modes;
  g_saved = true;
  g_turn = kIdle;
  return true;
}

bool enter_game_mode(std::string& error) {
  if (!g_saved) return false;
  termios game = g_modes;
  game.c_lflag &= ~static_cast<tcflag_t>(ICANON);  // each key at once, not whole lines
  game.c_lflag &= ~static_cast<tcflag_t>(ECHO);    // the game echoes typed lines itself
  game.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);  // Ctrl-V and Ctrl-O are keys too
  game.c_lflag |= ISIG;                            // Ctrl-C, Ctrl-Z, Ctrl-\ stay signals
  game.c_iflag &= ~static_cast<tcflag_t>(IXON);    // Ctrl-S must not freeze the screen
  game.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);  // Enter as typed
  game.c_iflag &= ~static_cast<tcflag_t>(ISTRIP);  // all eight bits, for UTF-8
  game.c_oflag &= ~static_cast<tcflag_t>(OPOST);   // curses moves the cursor; no CR added
  game.c_cc[VMIN] = 1;
  game.c_cc[VTIME] = 0;
  while (::tcsetattr(g_fd, TCSADRAIN, &game) != 0) {
    if (errno == EINTR) continue;
    error = std::string("no se pueden cambiar los modos del terminal: ") + std::strerror(errno);
    return false;
  }
  return true;
}

void restore_modes() {
  // Given up at a stop: the modes were given back then, and may be another game's now.
  if (!g_saved || g_lock_given_up) return;
  // After the output first: unless the terminal stopped taking it, when nothing is to come.
  const int when = native::writes_cut_short() ? TCSANOW : TCSADRAIN;
  while (::tcsetattr(g_fd, when, &g_modes) != 0 && errno == EINTR) {
  }
}

BackgroundAllowed::BackgroundAllowed() {
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::pthread_sigmask(SIG_BLOCK, &ttou, &previous_);
}

BackgroundAllowed::~BackgroundAllowed() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void silence_stderr() {
  if (g_stderr_copy < 0) g_stderr_copy = native::silence_stderr();
}

void restore_stderr() { native::restore_stderr(g_stderr_copy); }

void set_crash_reset(int fd, std::string_view bytes) {
  g_reset_fd = fd;
  g_reset_size = std::min(bytes.size(), sizeof g_reset);
  std::copy_n(bytes.data(), g_reset_size, g_reset);  // none at all once cleared
}

void crash_restore() noexcept {
  const int saved_errno = errno;
  sigset_t ttou;  // a crash in the background must not stop halfway (see BackgroundAllowed)
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, nullptr);  // async-signal-safe
  if (begin_restore()) {
    // Stopped by Ctrl-Z, the game gave the terminal back already; another may hold it now.
    if (g_reset_fd >= 0 && !g_lock_given_up) native::write_all(g_reset_fd, g_reset, g_reset_size);
    if (g_saved && !g_lock_given_up) ::tcsetattr(g_fd, TCSANOW, &g_modes);
    if (g_stderr_copy >= 0) ::dup2(g_stderr_copy, STDERR_FILENO);
    end_restore();
  }
  errno = saved_errno;
}

bool begin_restore() noexcept {
  // What the way out writes (the normal screen back, the cursor shown) waits only a while
  // for a terminal that does not read.
  native::end_writes_soon();
  int idle = kIdle;
  if (g_turn.compare_exchange_strong(idle, kUnderWay)) return true;
  // Another thread is giving the terminal back: it is done within milliseconds, as the
  // orderly way out never waits long for anything.
  while (g_turn.load() == kUnderWay) {
    const timespec pause{0, 1'000'000};
    ::nanosleep(&pause, nullptr);
  }
  return false;
}

void end_restore() noexcept { g_turn = kDone; }

}  // namespace con::term::tty
