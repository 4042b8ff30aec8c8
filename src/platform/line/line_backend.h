// SPDX-License-Identifier: MIT
// The line edition: the game as plain lines on standard output and answers as typed lines
// on standard input, for screen readers, braille displays, dumb terminals and pipes. The
// terminal, if there is one, stays in its own line mode all along: it echoes and edits what
// is typed, and nothing needs giving back on the way out.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/backend.h"

namespace con {

class LineBackend final : public Backend {
 public:
  LineBackend();
  ~LineBackend() override;
  LineBackend(const LineBackend&) = delete;
  LineBackend& operator=(const LineBackend&) = delete;

  // Sets the lines' character set from the locale, the speaker and the signals going. False
  // with a one-line reason when it cannot.
  bool start(std::string& error);

  Key read_key(const Grid& screen, bool line_input) override;
  void delay(const Grid& screen, int ms) override;
  void tone(int hz) override;
  void silence() override;
  void bell() override;
  std::int64_t calendar_seconds() override;
  [[noreturn]] void exit(const Grid& screen, int status) override;
  void exit_note(std::string_view text) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace con
