// SPDX-License-Identifier: MIT
// The native layer's pieces on their own: the undo stack's order, the self-pipe, standard
// error silenced and back, the wait for input, writing everything, the error line, which
// descriptors are terminals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/native/error_line.h"
#include "platform/native/input_wait.h"
#include "platform/native/quiet_stderr.h"
#include "platform/native/self_pipe.h"
#include "platform/native/standard_fds.h"
#include "platform/native/undo_stack.h"
#include "platform/native/write_all.h"

namespace con::native {
namespace {

// The steps capture done by reference and append one letter each, so the string records both which
// steps ran and in what order.
TEST(NativeTest, UndoStepsRunLastFirstAndOnce) {
  std::string done;
  UndoStack undo;
  undo.push([&] { done += 'a'; });
  undo.push([&] { done += 'b'; });
  undo.push([&] { done += 'c'; });
  undo.undo_all();
  // A second pass over the emptied stack must add nothing; had the steps stayed in it, done would
  // read "cbacba".
  undo.undo_all();
  EXPECT_EQ(done, "cba");
  EXPECT_TRUE(undo.empty());
}

TEST(NativeTest, TheSelfPipeGivesWhatWasNotedInOrderOnce) {
  SelfPipe pipe;
  std::string error;
  ASSERT_TRUE(pipe.open(error)) << error;
  const int fd = pipe.read_fd();
  // Opening twice must succeed and keep the same descriptor, so a caller already waiting on
  // read_fd() isn't left with a stale number.
  ASSERT_TRUE(pipe.open(error));
  EXPECT_EQ(pipe.read_fd(), fd) << "opened again while open";
  pipe.note(2);
  pipe.note(28);
  pipe.note(2);
  // Repeated values are kept, not merged: 2, 28, 2 comes back as three entries.
  EXPECT_EQ(pipe.take(), (std::vector<unsigned char>{2, 28, 2}));
  // The write end is still open here, so take() must return empty on a drained pipe without
  // waiting for more.
  EXPECT_TRUE(pipe.take().empty());
  pipe.close();
  EXPECT_FALSE(pipe.is_open());
}

// Tells what descriptor 2 currently refers to by its inode, which changes when another file is put
// in its place.
ino_t stderr_inode() {
  struct stat st {};
  fstat(STDERR_FILENO, &st);
  return st.st_ino;
}

TEST(NativeTest, StandardErrorGoesToNullAndComesBack) {
  const ino_t before = stderr_inode();
  struct stat null {};
  ASSERT_EQ(stat("/dev/null", &null), 0);
  {
    // The block bounds the object's life: its destructor has to bring standard error back before
    // the check after the brace.
    const QuietStderr quiet;
    EXPECT_EQ(stderr_inode(), null.st_ino);
  }
  EXPECT_EQ(stderr_inode(), before);
  int copy = silence_stderr();
  // Descriptors 0 to 2 are the standard ones, so the saved copy has to lie above them.
  EXPECT_GE(copy, 3);
  restore_stderr(copy);
  // The copy is set to -1 through the reference, which is what makes a second restore harmless.
  EXPECT_EQ(copy, -1);
  restore_stderr(copy);  // nothing the second time
  EXPECT_EQ(stderr_inode(), before);
}

TEST(NativeTest, TheWaitSeesInputAndEndsAtItsTimeout) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pollfd wait{fds[0], POLLIN, 0};
  EXPECT_EQ(wait_for_input(&wait, 1, 1'000'000), 0) << "nothing to read: the timeout";
  ASSERT_TRUE(write_all(fds[1], "ab"));
  EXPECT_EQ(wait_for_input(&wait, 1, -1), 1);
  EXPECT_TRUE(readable(wait));
  char got[2];
  // Both bytes are taken out, so the next wait can only be woken by the writer closing.
  ASSERT_EQ(read(fds[0], got, 2), 2);
  close(fds[1]);
  EXPECT_EQ(wait_for_input(&wait, 1, -1), 1) << "the end is there to read too";
  // On Linux a drained pipe without a writer reports POLLHUP and not POLLIN, so readable() has to
  // count that as well.
  EXPECT_TRUE(readable(wait));
  close(fds[0]);
}

TEST(NativeTest, WritingToAPipeNobodyReadsFails) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  struct sigaction ignore {};
  struct sigaction previous {};
  // By default SIGPIPE would kill the test process; ignored, the write fails with EPIPE and
  // write_all can return false.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  EXPECT_FALSE(write_all(fds[1], "lost"));
  sigaction(SIGPIPE, &previous, nullptr);
  close(fds[1]);
}

TEST(NativeTest, OnlyATerminalIsATerminal) {
  int master = -1;
  int terminal = -1;
  ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int null = open("/dev/null", O_RDWR);
  EXPECT_TRUE(is_terminal(terminal));
  EXPECT_FALSE(is_terminal(ends[0]));
  EXPECT_FALSE(is_terminal(null));  // a character device, but no terminal
  close(ends[0]);
  // Nothing is opened between the close and this check, so the number can't have been reused.
  EXPECT_FALSE(is_terminal(ends[0]));  // closed
  EXPECT_FALSE(is_terminal(-1));
  for (const int fd : {master, terminal, ends[1], null}) close(fd);
}

TEST(NativeTest, TheErrorLineIsOneLine) {
  EXPECT_EQ(error_line("tipo de terminal desconocido: vt0"), "blackjack: tipo de terminal desconocido: vt0\n");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  tell("no hay sitio", fds[1]);
  // The line is 24 bytes (11 of prefix, 12 of message, a newline), so it fits the buffer.
  char got[64];
  const ssize_t n = read(fds[0], got, sizeof got);
  // A failed read gives -1, which as a size would be enormous; it's taken as zero.
  EXPECT_EQ(std::string(got, n > 0 ? static_cast<std::size_t>(n) : 0), "blackjack: no hay sitio\n");
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace con::native
