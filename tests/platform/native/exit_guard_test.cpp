// SPDX-License-Identifier: MIT
// The last handler: an exception nobody catches gives back what the platform took, says so
// in one line and ends with status 1, never by abort.
#include "platform/native/exit_guard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace con {
namespace {

// Out of a thread of its own: nothing on the way catches it.
void throw_uncaught(const char* what) {
  std::thread([what] { throw std::runtime_error(what); }).join();
}

void say_restored() { [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, "restored\n", 9); }

TEST(ExitGuardDeathTest, AnUncaughtExceptionRestoresAndEndsInOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ExitGuard guard(say_restored);
        guard.arm();
        throw_uncaught("\x1b]0;x\a");
      },
      testing::ExitedWithCode(1),
      "^restored\nblackjack: error interno, el juego termina: una excepcion sin tratar: \\\\e]0;x\\\\x07\n$");
  // Before any platform armed a guard.
  EXPECT_EXIT(
      {
        ExitGuard::install_last_handler();
        std::thread([] { throw 7; }).join();  // not even a std::exception
      },
      testing::ExitedWithCode(1), "^blackjack: error interno, el juego termina: una excepcion sin tratar\n$");
}

}  // namespace
}  // namespace con
