// SPDX-License-Identifier: MIT
// The terminal device with a wait that fails as asked, for the end-to-end test of how the
// game then ends. Usage: wait_failure ERROR [TIMES]: the wait fails with errno ERROR (a
// number) TIMES times (every time if not given), then waits as usual; one 300 ms delay,
// then status 0.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "platform/terminal/terminal_device.h"

namespace {

int g_error = 0;
long g_times = -1;

int failing_wait(pollfd* fds, nfds_t n, const timespec* timeout, const sigset_t* mask) {
  if (g_times != 0) {
    if (g_times > 0) --g_times;
    errno = g_error;
    return -1;
  }
  return ::ppoll(fds, n, timeout, mask);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_error = std::atoi(argv[1]);
  if (argc > 2) g_times = std::atol(argv[2]);
  con::TerminalDevice::replace_wait(failing_wait);
  con::TerminalDevice device;
  std::string error;
  if (!device.start(error)) {
    std::fprintf(stderr, "wait_failure: %s\n", error.c_str());
    return 1;
  }
  con::attach(device);
  con::cprintf("ESPERANDO");
  con::delay(300);
  con::exit(0);
}
