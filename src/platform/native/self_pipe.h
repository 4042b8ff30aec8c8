// SPDX-License-Identifier: MIT
// The self-pipe: a signal handler notes the signal as a byte, and the event loop, which
// waits on the reading end beside its input, takes the bytes at its next wake-up.
#pragma once

#include <string>
#include <vector>

namespace con::native {

class SelfPipe {
 public:
  // Both ends non-blocking and closed on exec; again while open: nothing. False with a
  // one-line reason.
  bool open(std::string& error);
  void close();
  bool is_open() const { return fds_[0] >= 0; }
  // The reading end, for the event loop's wait.
  int read_fd() const { return fds_[0]; }
  // From a signal handler: one byte into the pipe, errno as it was. A full pipe has
  // noted enough already.
  void note(unsigned char byte) const noexcept;
  // The bytes noted since the last take, in order.
  std::vector<unsigned char> take() const;

 private:
  int fds_[2] = {-1, -1};  // a plain global for the handlers: constant-initialised
};

}  // namespace con::native
