// SPDX-License-Identifier: MIT
// Where a frame is written: a memory file, sent to the terminal as one write, so a slow link
// gets one packet; wrapped in synchronized output where asked, so a terminal that has it
// never shows half a frame.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace con::term {

// DEC private mode 2026: the terminal shows the frame when it is complete. Terminals without
// it should ignore both, but they are 16 bytes a frame: they go only to a terminal that
// says it has the mode (sync_probe.h).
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
  // Sends what was written since the last send or discard to `fd` in one write, between
  // kSyncBegin and kSyncEnd when `synchronized`. False when nothing had been written.
  bool send(int fd, bool synchronized);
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
