// SPDX-License-Identifier: MIT
// Self-pipe signal handling and the crash handlers.
#include "platform/terminal/signals.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>

#include "platform/native/self_pipe.h"
#include "platform/native/write_all.h"
#include "platform/terminal/tty.h"

namespace con::term::signals {

namespace {

// Noted for the event loop: resize, suspend and resume.
constexpr std::array kLived = {SIGWINCH, SIGTSTP, SIGCONT};
// Noted for the event loop, which gives the terminal back and then dies by them: every
// signal whose default action ends the process without a core (the real-time ones added at
// install). SIGXCPU and SIGXFSZ ask for a core but come from limits, not faults: they too
// take the orderly way out.
constexpr std::array kEnding = {SIGINT,  SIGTERM, SIGHUP,  SIGUSR1,  SIGUSR2, SIGALRM,
                                SIGVTALRM, SIGPROF, SIGIO, SIGXCPU, SIGXFSZ,
#ifdef SIGSTKFLT
                                SIGSTKFLT,
#endif
#ifdef SIGPWR
                                SIGPWR,
#endif
};
// Faults (and Ctrl-\, which asks for a core): the terminal back from the handler itself,
// then death as asked. The code that runs may be broken, so nothing waits for the loop.
constexpr std::array kFatal = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGQUIT, SIGSYS};
// Raised by the thread's own fault: left unblocked in every thread.
constexpr std::array kFaults = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

native::SelfPipe g_pipe;
struct sigaction g_previous[NSIG];
bool g_caught[NSIG] = {};
bool g_installed = false;
std::atomic<int> g_first{0};  // the signal that ends the game, once one did
alignas(16) char g_crash_stack[64 * 1024];  // a stack overflow still reaches the handler

void on_noted(int sig, siginfo_t* info, void*) {
  auto byte = static_cast<unsigned char>(sig);
  if (sig == SIGWINCH && info != nullptr && info->si_code == SI_KERNEL) byte = kResized;
  g_pipe.note(byte);
}

// Installed without SA_RESTART: a write blocked on a terminal that does not read (a frozen
// emulator) returns, and the way out that follows waits for it only a while.
void on_ending(int sig, siginfo_t* info, void* context) {
  native::end_writes_soon();
  on_noted(sig, info, context);
}

// Runs with every catchable signal blocked (its sa_mask), so nothing interrupts the restore;
// a second thread here, or one already giving the terminal back, waits for that to finish.
void on_fatal(int sig) {
  tty::crash_restore();
  die_by(sig);
}

bool catch_signal(int sig, void (*handler)(int), void (*action)(int, siginfo_t*, void*),
                  int flags, bool block_all) {
  struct sigaction sa {};
  if (action != nullptr) {
    sa.sa_sigaction = action;
    flags |= SA_SIGINFO;
  } else {
    sa.sa_handler = handler;
  }
  sa.sa_flags = flags;
  if (block_all)
    sigfillset(&sa.sa_mask);
  else
    sigemptyset(&sa.sa_mask);
  struct sigaction previous {};
  if (::sigaction(sig, nullptr, &previous) != 0) return false;
  if (previous.sa_handler == SIG_IGN) return true;
  if (::sigaction(sig, &sa, nullptr) != 0) return false;
  g_previous[sig] = previous;
  g_caught[sig] = true;
  return true;
}

template <typename F>
void for_each_ending(F f) {
  for (int sig : kEnding) f(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
}

}  // namespace

bool install(std::string& error) {
  if (g_installed) return true;
  if (!g_pipe.open(error)) return false;
  stack_t alt{};
  alt.ss_sp = g_crash_stack;
  alt.ss_size = sizeof g_crash_stack;
  ::sigaltstack(&alt, nullptr);
  g_first = 0;
  for (int sig : kLived) catch_signal(sig, nullptr, on_noted, SA_RESTART, false);
  for_each_ending([](int sig) { catch_signal(sig, nullptr, on_ending, 0, false); });
  for (int sig : kFatal) catch_signal(sig, on_fatal, nullptr, SA_ONSTACK, true);
  catch_signal(SIGPIPE, SIG_IGN, nullptr, 0, false);
  g_installed = true;
  return true;
}

void uninstall() {
  if (!g_installed) return;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!g_caught[sig]) continue;
    ::sigaction(sig, &g_previous[sig], nullptr);
    g_caught[sig] = false;
  }
  g_pipe.close();
  g_installed = false;
}

int wake_fd() { return g_pipe.read_fd(); }

std::vector<int> take() {
  std::vector<int> noted;
  for (const unsigned char sig : g_pipe.take())
    if (std::find(noted.begin(), noted.end(), sig) == noted.end()) noted.push_back(sig);
  return noted;
}

bool ends_game(int sig) {
  return sig != kResized && std::find(kLived.begin(), kLived.end(), sig) == kLived.end();
}

sigset_t handled_set() {
  sigset_t set;
  sigfillset(&set);
  for (int sig : kFaults) sigdelset(&set, sig);
  return set;
}

void hold_all(sigset_t* previous) {
  sigset_t all;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, previous);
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
  hold_all();
  int first = 0;
  if (!g_first.compare_exchange_strong(first, sig)) sig = first;
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  // Only this one: a signal held since the way out began must not end the process first.
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);  // a signal whose default is not to end the process
}

}  // namespace con::term::signals
