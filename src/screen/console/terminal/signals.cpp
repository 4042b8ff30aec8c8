// Self-pipe signal handling and the crash handlers.
#include "screen/console/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "screen/console/terminal/tty.h"

namespace con::term::signals {

namespace {

// Noted for the event loop: resize, suspend and resume, and the ways to end the game.
constexpr std::array kNoted = {SIGWINCH, SIGTSTP, SIGCONT, SIGINT, SIGTERM, SIGHUP};
// Crashes (and Ctrl-\, which asks for a core): give the terminal back, then die as asked.
constexpr std::array kFatal = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGQUIT};

int g_pipe[2] = {-1, -1};
struct sigaction g_previous[kNoted.size() + kFatal.size()];
bool g_installed = false;
alignas(16) char g_crash_stack[64 * 1024];  // a stack overflow still reaches the handler

void on_noted(int sig) {
  const int saved_errno = errno;
  const auto byte = static_cast<unsigned char>(sig);
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);  // full pipe: already noted
  errno = saved_errno;
}

void on_fatal(int sig) {
  tty::crash_restore();
  // SA_RESETHAND has put back the default action; the signal is delivered again on return.
  ::raise(sig);
}

bool catch_signal(int sig, void (*handler)(int), int flags, struct sigaction& previous) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  if (::sigaction(sig, nullptr, &previous) != 0) return false;
  if (previous.sa_handler == SIG_IGN) return true;
  return ::sigaction(sig, &sa, nullptr) == 0;
}

}  // namespace

bool install(std::string& error) {
  if (g_installed) return true;
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("no se puede crear una tuberia: ") + std::strerror(errno);
    return false;
  }
  stack_t alt{};
  alt.ss_sp = g_crash_stack;
  alt.ss_size = sizeof g_crash_stack;
  ::sigaltstack(&alt, nullptr);
  std::size_t k = 0;
  for (int sig : kNoted) catch_signal(sig, on_noted, SA_RESTART, g_previous[k++]);
  for (int sig : kFatal)
    catch_signal(sig, on_fatal, SA_RESETHAND | SA_ONSTACK | SA_NODEFER, g_previous[k++]);
  g_installed = true;
  return true;
}

void uninstall() {
  if (!g_installed) return;
  std::size_t k = 0;
  for (int sig : kNoted) ::sigaction(sig, &g_previous[k++], nullptr);
  for (int sig : kFatal) ::sigaction(sig, &g_previous[k++], nullptr);
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
  g_installed = false;
}

int wake_fd() { return g_pipe[0]; }

std::vector<int> take() {
  std::vector<int> noted;
  unsigned char buffer[64];
  for (;;) {
    const ssize_t n = ::read(g_pipe[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      const int sig = buffer[i];
      if (std::find(noted.begin(), noted.end(), sig) == noted.end()) noted.push_back(sig);
    }
  }
  return noted;
}

sigset_t handled_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kNoted) sigaddset(&set, sig);
  return set;
}

void stop_now() {
  struct sigaction ours {};
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGTSTP, &dfl, &ours);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);  // stops here until SIGCONT
  ::sigaction(SIGTSTP, &ours, nullptr);
}

void die_by(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);  // a signal whose default is not to end the process
}

}  // namespace con::term::signals

