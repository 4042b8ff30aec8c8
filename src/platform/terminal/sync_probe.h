// SPDX-License-Identifier: MIT
// Whether the terminal has synchronized output (DEC private mode 2026), found by asking it
// (DECRQM) in the same round trip as the UTF-8 probe: the mode's report comes before the
// cursor position report every terminal gives, so a terminal that does not know the
// question is known not to the moment its position comes back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace con::term {

// DECRQM for mode 2026: the terminal answers Esc [ ? 2026 ; Ps $ y.
inline constexpr std::string_view kSyncQuery = "\x1b[?2026$p";

// The first report of mode 2026 in `bytes`, taken out of them: true where the terminal has
// the mode (Ps 1, set, or 2, reset), false where it says it has not (0, not recognized; 4,
// permanently reset; 3, permanently set, where the markers would change nothing; any other
// value); nullopt while there is none. Reports of other modes stay in the bytes.
std::optional<bool> take_sync_report(std::string& bytes);
// Whether `bytes` end in the first part of a mode report (Esc, Esc [, Esc [ ?, Esc [ ? 2026,
// Esc [ ? 2026 ;, Esc [ ? 2026 ; 2, Esc [ ? 2026 ; 2 $), whose rest is still to come.
bool ends_in_part_of_a_mode_report(std::string_view bytes);

// What the terminal said at start, read from its answers as they come, in pieces or whole.
class TerminalAnswers {
 public:
  // `utf8`: the UTF-8 probe's character was sent and its column is wanted.
  explicit TerminalAnswers(bool utf8) : utf8_asked_(utf8) {}

  // Takes in bytes read from the terminal. True once the cursor position report has come,
  // the last answer: there is nothing more to wait for.
  bool feed(std::string_view bytes);
  // Whether what came so far ends in an answer begun, worth one more wait.
  bool answer_begun() const;

  // Where the UTF-8 probe was sent: true when its character took one column, false when
  // it took two (the terminal shows bytes); nullopt without an answer or a question.
  std::optional<bool> utf8() const { return utf8_; }
  // Whether the terminal said it has synchronized output. Without an answer it has not.
  bool synchronized() const { return synchronized_.value_or(false); }
  // Whether the cursor position report came.
  bool done() const { return done_; }
  // What came that is no answer (keys typed ahead), in order.
  std::string take_typed();

 private:
  bool utf8_asked_;
  bool done_ = false;
  std::optional<bool> utf8_;
  std::optional<bool> synchronized_;
  std::string got_;
};

}  // namespace con::term
