// SPDX-License-Identifier: MIT
// The game's output as lines: runs of characters joined where one continues the other,
// decoration and blanks left out, a line drawn again right after itself taken down once.
#include "console/transcript.h"

#include <utility>

#include "console/spoken.h"
#include "console/written.h"

namespace con {

namespace {

using written::advance;
using written::control;
using written::decorates;
using written::move;

bool blank(char ch) { return written::blank(static_cast<std::uint8_t>(ch)); }

// What a pause for any key says when the game's last line does not say it.
constexpr const char* kCue = "Pulsa Enter para seguir.";

std::string trimmed(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

}  // namespace

Transcript& transcript() {
  static Transcript t;
  return t;
}

void Transcript::write(int x, int y, std::string_view cp437, int end_x, int end_y) {
  if (decorating_ > 0) {
    end_line();
    recap_.decoration(x, y, cp437);
    return;
  }
  if (x != next_x_ || y != next_y_) end_line();
  // Run by run between the control codes, each appended at once: every write of the game
  // passes here, the farewell's thousands of frames among them.
  std::size_t begin = 0;
  int cx = x;
  int cy = y;
  for (std::size_t i = 0; i <= cp437.size(); ++i) {
    if (i < cp437.size() && !control(static_cast<std::uint8_t>(cp437[i]))) continue;
    const std::size_t from = pending_.size();
    if (from == 0) pending_cell_ = (cy - 1) * Grid::kCols + (cx - 1);
    pending_.append(cp437.substr(begin, i - begin));
    for (std::size_t j = from; j < pending_.size(); ++j)
      if (decorates(static_cast<std::uint8_t>(pending_[j]))) pending_[j] = ' ';
    advance(cx, cy, i - begin);
    if (i < cp437.size()) {
      end_line();
      move(cx, cy, static_cast<std::uint8_t>(cp437[i]));
    }
    begin = i + 1;
  }
  next_x_ = end_x;
  next_y_ = end_y;
}

void Transcript::announce(std::string_view cp437) {
  end_line();
  std::string line = trimmed(cp437);
  if (line.empty()) return;
  last_ = line;
  recap_.announced(line);
  keep(std::move(line));
}

void Transcript::awaiting_key() {
  answered();
  if (asks(said_last_)) return;
  keep(kCue);
  cued_ = true;
}

void Transcript::pause(std::string_view lead, int ms) {
  end_line();
  std::string line(lead);
  line += ' ' + std::to_string((ms + 500) / 1000) + " segundos.";
  if (!pause_hint_.empty()) line += ' ' + pause_hint_;
  keep(std::move(line));
}

std::vector<std::string> Transcript::recap(const Grid& screen) {
  end_line();
  std::vector<std::string> lines = recap_.lines(screen);
  if (cued_) lines.emplace_back(kCue);
  return lines;
}

void Transcript::answered() {
  end_line();
  last_.clear();
  cued_ = false;
}

std::vector<std::string> Transcript::take() {
  end_line();
  std::vector<std::string> lines;
  lines.swap(lines_);
  return lines;
}

void Transcript::reset() {
  pending_.clear();
  next_x_ = next_y_ = 0;
  last_.clear();
  lines_.clear();
  said_last_.clear();
  cued_ = false;
  recap_.reset();
  // The decoration count is left alone: it belongs to the Decorative guards, which end it.
}

void Transcript::end_line() {
  next_x_ = next_y_ = 0;
  if (pending_.empty()) return;
  std::size_t first = 0;
  while (first < pending_.size() && blank(pending_[first])) ++first;
  std::string line = trimmed(pending_);
  pending_.clear();
  if (!line.empty()) recap_.line(pending_cell_ + static_cast<int>(first), line);
  // Only blanks and decoration: an eraser, a frame, a bar. It leaves `last_` alone, so that
  // a text shown, erased and shown again (a blink, a line falling down a frame) is one line.
  if (line.empty() || line == last_) return;
  last_ = line;
  keep(std::move(line));
}

void Transcript::keep(std::string line) {
  // A reader takes the lines at every blocking point, long before there are this many: only
  // a screen edition, which never takes them, comes here.
  if (lines_.size() == kKeptLines) lines_.clear();
  said_last_ = line;
  lines_.push_back(std::move(line));
}

}  // namespace con
