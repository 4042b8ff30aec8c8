// SPDX-License-Identifier: MIT
// The terminal device's start-up and way back on a pseudo-terminal: what start-up takes
// (modes, signal handlers, standard error, the terminal's lock) is given back by the way
// back, and a start-up that fails at any step gives back exactly what it had taken.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/terminal/terminal_device.h"

namespace {

// What start-up may change, as the process and its terminal have it.
struct Surroundings {
  termios modes{};
  void (*sigint)(int) = nullptr;
  ino_t stderr_inode = 0;
  bool lock_free = false;

  static Surroundings of(int tty) {
    Surroundings s;
    tcgetattr(tty, &s.modes);
    struct sigaction sa {};
    sigaction(SIGINT, nullptr, &sa);
    s.sigint = sa.sa_handler;
    struct stat st {};
    fstat(STDERR_FILENO, &st);
    s.stderr_inode = st.st_ino;
    // The lock another game would take on the same terminal.
    const int other = open(ttyname(tty), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    s.lock_free = other >= 0 && flock(other, LOCK_EX | LOCK_NB) == 0;
    if (other >= 0) close(other);
    return s;
  }
};

// The differences between two surroundings, in words; empty when none.
std::string differences(const Surroundings& a, const Surroundings& b) {
  std::string d;
  if (a.modes.c_lflag != b.modes.c_lflag || a.modes.c_iflag != b.modes.c_iflag ||
      a.modes.c_oflag != b.modes.c_oflag || std::memcmp(a.modes.c_cc, b.modes.c_cc, sizeof a.modes.c_cc) != 0)
    d += " modes";
  if (a.sigint != b.sigint) d += " SIGINT's handler";
  if (a.stderr_inode != b.stderr_inode) d += " standard error";
  if (a.lock_free != b.lock_free) d += " the lock";
  return d;
}

// Runs `body` in a child whose controlling terminal is a new pseudo-terminal (the game
// claims only that one), handed the terminal's descriptor; the parent reads what the game
// writes so that it never blocks. The child's message, empty when all went well.
template <typename Body>
std::string on_a_pty(Body body) {
  int master = -1;
  int slave = -1;
  winsize size{50, 80, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return "no pty";
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(master);
    close(report[0]);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string message = body(slave);
    [[maybe_unused]] const ssize_t n = write(report[1], message.data(), message.size());
    _exit(0);
  }
  close(slave);
  close(report[1]);
  std::string message;
  for (bool open = true; open;) {
    pollfd fds[2] = {{master, POLLIN, 0}, {report[0], POLLIN, 0}};
    if (poll(fds, 2, 5000) <= 0) {
      message = "the child hangs";
      kill(child, SIGKILL);
      break;
    }
    char buffer[4096];
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      if (read(master, buffer, sizeof buffer) <= 0) fds[0].fd = -1;
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      const ssize_t n = read(report[0], buffer, sizeof buffer);
      if (n > 0) message.append(buffer, static_cast<std::size_t>(n));
      open = n > 0;
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  close(report[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    message += " (the child ended with status " + std::to_string(status) + ")";
  return message;
}

TEST(TerminalStartTest, StartTakesTheTerminalAndTheWayBackGivesItAllBack) {
  const std::string message = on_a_pty([](int tty) -> std::string {
    const Surroundings before = Surroundings::of(tty);
    con::TerminalDevice device(true, tty, tty);
    std::string error;
    if (!device.start(error)) return "start failed: " + error;
    const Surroundings during = Surroundings::of(tty);
    std::string wrong;
    if ((during.modes.c_lflag & (ICANON | ECHO)) != 0) wrong += " still canonical or echoing;";
    if (during.sigint == before.sigint) wrong += " SIGINT not caught;";
    if (during.stderr_inode == before.stderr_inode) wrong += " standard error not silenced;";
    if (during.lock_free) wrong += " the terminal not locked;";
    device.restore();
    const std::string left = differences(before, Surroundings::of(tty));
    if (!left.empty()) wrong += " after the way back, changed:" + left;
    return wrong;
  });
  EXPECT_EQ(message, "");
}

TEST(TerminalStartTest, AFailureAtAnyStepGivesBackExactlyWhatWasTaken) {
  for (const char* step : {"claim", "save", "signals", "modes", "renderer"}) {
    SCOPED_TRACE(step);
    const std::string message = on_a_pty([step](int tty) -> std::string {
      const Surroundings before = Surroundings::of(tty);
      con::TerminalDevice::fail_step(step);
      con::TerminalDevice device(true, tty, tty);
      std::string error;
      if (device.start(error)) return "started";
      if (error != std::string("fallo de prueba en ") + step) return "wrong reason: " + error;
      const std::string left = differences(before, Surroundings::of(tty));
      return left.empty() ? "" : "changed:" + left;
    });
    EXPECT_EQ(message, "");
  }
}

// The threads of this process: the speaker's opener and SDL's audio thread are the only
// ones the device starts besides the main one.
std::size_t threads() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

TEST(TerminalStartTest, WithoutSoundNoSoundDeviceIsOpened) {
  // SDL's disk driver writes its samples to a file it creates as the device opens.
  const std::filesystem::path samples =
      std::filesystem::temp_directory_path() / ("bj-start-audio-" + std::to_string(getpid()));
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "with sound" : "without");
    std::filesystem::remove(samples);
    const std::string message = on_a_pty([&](int tty) -> std::string {
      setenv("SDL_AUDIODRIVER", "disk", 1);
      setenv("SDL_DISKAUDIOFILE", samples.c_str(), 1);
      con::TerminalDevice device(true, tty, tty, sound);
      std::string error;
      if (!device.start(error)) return "start failed: " + error;
      // With sound the opener, or once it is done the device's own thread, is always there.
      const std::size_t during = threads();
      device.restore();
      if (sound) return during > 1 ? "" : "no thread opens the sound device";
      return during == 1 ? "" : std::to_string(during - 1) + " more threads than the main one";
    });
    EXPECT_EQ(message, "");
    if (!sound) EXPECT_FALSE(std::filesystem::exists(samples)) << "a sound device was opened";
  }
  std::filesystem::remove(samples);
}

TEST(TerminalStartTest, DescriptorsThatAreNoTerminalAreRefused) {
  const std::string message = on_a_pty([](int tty) -> std::string {
    const int null = open("/dev/null", O_RDWR);
    con::TerminalDevice device(true, null, tty);
    std::string error;
    if (device.start(error)) return "started";
    return error == "la entrada y la salida deben ser un terminal" ? "" : "wrong reason: " + error;
  });
  EXPECT_EQ(message, "");
}

}  // namespace
