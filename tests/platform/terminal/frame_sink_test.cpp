// SPDX-License-Identifier: MIT
// Frames as the encoder writes them, sent whole, between the synchronized-output markers
// where asked.
#include "platform/terminal/frame_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace con::term {
namespace {

// The terminal's end: a pipe the sink writes into, read without waiting.
class FrameSinkTest : public testing::Test {
 protected:
  void SetUp() override {
    // Non-blocking, because the write end stays open in this same process: a blocking read on the
    // drained pipe would hang the test.
    ASSERT_EQ(::pipe2(pipe_, O_NONBLOCK | O_CLOEXEC), 0);
    std::string error;
    ASSERT_TRUE(sink_.open(error)) << error;
  }
  void TearDown() override {
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }
  // The stream isn't flushed here, so send() has to account for bytes still in its stdio buffer.
  void curses_writes(const std::string& bytes) { std::fputs(bytes.c_str(), sink_.file()); }
  // Reads until the pipe is empty, so each call returns only what arrived since the previous one.
  std::string received() {
    std::string all;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipe_[0], buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<std::size_t>(n));
    return all;
  }
  std::string framed(const std::string& bytes) {
    return std::string(kSyncBegin) + bytes + std::string(kSyncEnd);
  }

  // With -1, TearDown's closes merely fail if pipe2 never filled these in.
  int pipe_[2] = {-1, -1};
  FrameSink sink_;
};

TEST_F(FrameSinkTest, EachFrameGoesOutOnceBetweenTheMarkers) {
  curses_writes("\x1b[5;5Hfirst");
  EXPECT_TRUE(sink_.send(pipe_[1], true));
  EXPECT_EQ(received(), framed("\x1b[5;5Hfirst"));
  // The next frame carries only what was written after the last one.
  curses_writes("second");
  // Two separate writes before one send make a single frame, with one pair of markers around both.
  curses_writes(" frame");
  EXPECT_TRUE(sink_.send(pipe_[1], true));
  EXPECT_EQ(received(), framed("second frame"));
}

TEST_F(FrameSinkTest, OnlyFramesAskedForAreWrappedInTheMarkers) {
  curses_writes("\x1b[5;5Hx");
  EXPECT_TRUE(sink_.send(pipe_[1], false));
  EXPECT_EQ(received(), "\x1b[5;5Hx");
  // After a send without markers, last() gives the same bytes that reached the pipe.
  EXPECT_EQ(sink_.last(), "\x1b[5;5Hx");
  curses_writes("\ny");
  EXPECT_TRUE(sink_.send(pipe_[1], true));
  EXPECT_EQ(received(), framed("\ny"));
  curses_writes("z");
  EXPECT_TRUE(sink_.send(pipe_[1], false));
  EXPECT_EQ(received(), "z");
}

TEST_F(FrameSinkTest, NothingWrittenSendsNothing) {
  // With no bytes written, send() returns false even though markers were asked for, so an empty
  // pair never goes out.
  EXPECT_FALSE(sink_.send(pipe_[1], true));
  curses_writes("x");
  ASSERT_TRUE(sink_.send(pipe_[1], true));
  // Empties the pipe of the first frame, so the final check sees only what the second send wrote.
  received();
  EXPECT_FALSE(sink_.send(pipe_[1], true));
  EXPECT_EQ(received(), "");
}

TEST_F(FrameSinkTest, DiscardedBytesNeverReachTheTerminal) {
  curses_writes("the screen as it was");
  sink_.discard();
  // The discarded bytes no longer count as a frame, hence false.
  EXPECT_FALSE(sink_.send(pipe_[1], true));
  curses_writes("new");
  EXPECT_TRUE(sink_.send(pipe_[1], true));
  // Only "new" arrives: discarding drops what came before it and leaves the sink usable for later
  // frames.
  EXPECT_EQ(received(), framed("new"));
}

}  // namespace
}  // namespace con::term
