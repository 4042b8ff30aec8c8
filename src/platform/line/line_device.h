// SPDX-License-Identifier: MIT
// The line edition: the game as plain lines on standard output and answers as typed lines
// on standard input, for screen readers, braille displays, dumb terminals and pipes. The
// terminal, if there is one, stays in its own line mode all along: it echoes and edits what
// is typed, and nothing needs giving back on the way out.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/device.h"

namespace con {

class LineDevice final : public Device {
 public:
  // Without `sound` (--mute) no sound device is opened: nothing turns the sound on again.
  explicit LineDevice(bool sound = true);
  ~LineDevice() override;
  LineDevice(const LineDevice&) = delete;
  LineDevice& operator=(const LineDevice&) = delete;

  // Sets the lines' character set from the locale, the speaker and the signals going. False
  // with a one-line reason when it cannot.
  bool start(std::string& error);

  // It speaks through the transcript: every line goes out as the game waits.
  Traits traits() const override;
  // The screen is not shown (its lines went out as the game waited), only kept for "?".
  void present(const Frame& frame) override;
  void wait(const Wait& wait, Wake& wake) override;
  std::int64_t monotonic_ns() override;
  std::int64_t calendar_seconds() override;
  void tone(int hz, std::int64_t at_ns) override;
  void silence(std::int64_t at_ns) override;
  void bell() override;
  void exit_note(std::string_view text) override;
  [[noreturn]] void leave(int status) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace con
