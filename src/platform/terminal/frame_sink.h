// SPDX-License-Identifier: MIT
// Where a frame is written: a memory file, sent to the terminal as one write wrapped in
// synchronized output, so a terminal never shows half a frame and a slow link gets one packet.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace con::term {

// DEC private mode 2026: the terminal shows the frame when it is complete. Terminals without
// it ignore both.
inline constexpr std::string_view kSyncBegin = "\x1b[?2026h";
inline constexpr std::string_view kSyncEnd = "\x1b[?2026l";

class FrameSink {
 public:
  FrameSink() = default;
  ~FrameSink() { close(); }
  FrameSink(const FrameSink&) = delete;
  FrameSink& operator=(const FrameSink&) = delete;

  // Makes the memory file. False, with a one-line reason, when there can be none.
  bool open(std::string& error);
  // The stream a frame is written to (null before open).
  std::FILE* file() const { return file_; }
  // Sends what was written since the last send or discard to `fd`, between kSyncBegin and
  // kSyncEnd, in one write. False when nothing had been written.
  bool send(int fd);
  // What the last send wrote, empty when it wrote nothing.
  std::string_view last() const { return frame_; }
  // Drops what was written since the last send.
  void discard();
  void close();

 private:
  // Empties the file; appending, the next frame is written from the start again.
  void truncate();

  std::FILE* file_ = nullptr;
  int fd_ = -1;
  std::string frame_;  // kept between frames: no allocation once it is large enough
};

}  // namespace con::term
