// SPDX-License-Identifier: MIT
// The recap of the table: the lines still on the screen, box by box, each box in the order
// its lines were last written.
#include "console/recap.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "console/spoken.h"
#include "console/written.h"

namespace con {

namespace {

constexpr int kCells = Grid::kCols * Grid::kRows;

using written::blank;
using written::decorates;

// The double lines that run down the side of a box, its corners and junctions among them.
bool side(std::uint8_t ch) {
  switch (ch) {
    case 0xB9: case 0xBA: case 0xBB: case 0xBC: case 0xC8:
    case 0xC9: case 0xCA: case 0xCB: case 0xCC: case 0xCE:
      return true;
    default:
      return false;
  }
}

std::uint8_t at(const Grid& screen, int cell) {
  return screen.at(cell % Grid::kCols + 1, cell / Grid::kCols + 1).ch;
}

// The box a cell lies in, as (left, top): the nearest double line to its left, and up that
// line the corner or junction where it begins. A title set into a box's top edge ("TU JUEGO"
// on the separator) belongs to the box below it. (0, 0) outside any frame.
std::pair<int, int> box_of(const Grid& screen, int cell) {
  const int x = cell % Grid::kCols + 1;
  const int y = cell / Grid::kCols + 1;
  int left = x - 1;
  while (left >= 1 && !side(screen.at(left, y).ch)) --left;
  if (left < 1) return {0, 0};
  int top = y;
  while (top > 1 && screen.at(left, top).ch == 0xBA) --top;
  return {left, top};
}

// Whether the screen still shows every character of a line where it was written.
bool shown(const Grid& screen, int cell, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(text[i]);
    if (blank(ch)) continue;
    const int c = cell + static_cast<int>(i);
    if (c >= kCells || at(screen, c) != ch) return false;
  }
  return true;
}

// What the screen shows right after a question: the typed answer echoed there (one blank
// between them at most), up to a blank or a frame.
std::string answer_after(const Grid& screen, int cell) {
  const int row_end = (cell / Grid::kCols + 1) * Grid::kCols;
  if (cell < row_end && blank(at(screen, cell))) ++cell;
  std::string answer;
  for (; cell < row_end && cell < kCells; ++cell) {
    const std::uint8_t ch = at(screen, cell);
    if (blank(ch) || decorates(ch)) break;
    answer += static_cast<char>(ch);
  }
  return answer;
}

}  // namespace

void Recap::add(Entry entry) {
  entry.order = ++next_order_;
  if (!entry.picture)
    std::erase_if(entries_, [&](const Entry& e) { return !e.picture && e.cell == entry.cell; });
  entries_.push_back(std::move(entry));
  if (entries_.size() > kKept) entries_.erase(entries_.begin());
}

void Recap::line(int cell, std::string text) {
  if (cell < 0 || cell >= kCells) return;
  Entry entry;
  entry.cell = cell;
  entry.text = std::move(text);
  add(std::move(entry));
}

void Recap::announced(std::string text) {
  Entry entry;
  entry.text = std::move(text);
  entry.picture = true;
  add(std::move(entry));
  claiming_ = next_order_;
}

void Recap::decoration(int x, int y, std::string_view cp437) {
  if (claiming_ == 0) return;
  auto claimed = std::find_if(entries_.rbegin(), entries_.rend(),
                              [&](const Entry& e) { return e.order == claiming_; });
  if (claimed == entries_.rend()) {
    claiming_ = 0;
    return;
  }
  std::vector<Cell>& cells = claimed->cells;
  for (char c : cp437) {
    const auto ch = static_cast<std::uint8_t>(c);
    if (written::control(ch)) {
      written::move(x, y, ch);
    } else {
      const int cell = (y - 1) * Grid::kCols + (x - 1);
      auto same = std::find_if(cells.begin(), cells.end(), [&](const Cell& k) { return k.cell == cell; });
      if (blank(ch)) {
        if (same != cells.end()) cells.erase(same);
      } else if (same != cells.end()) {
        same->ch = ch;
      } else if (cell >= 0 && cell < kCells && cells.size() < kPictureCells) {
        cells.push_back({cell, ch});
        // Drawn over, an older picture no longer shows there, even where the new one looks
        // the same (the same deal on the next hand's table).
        for (Entry& e : entries_)
          if (e.picture && e.order != claiming_)
            std::erase_if(e.cells, [&](const Cell& k) { return k.cell == cell; });
      }
      written::advance(x, y, 1);
    }
  }
}

void Recap::reset() {
  entries_.clear();
  next_order_ = 0;
  claiming_ = 0;
}

std::vector<std::string> Recap::lines(const Grid& screen) const {
  struct Seen {
    const Entry* entry;
    int anchor;
    std::pair<int, int> box;
  };
  std::vector<Seen> seen;
  for (const Entry& e : entries_) {
    int anchor = -1;
    if (e.picture) {
      // Most of its cells: a card half covered by the next one still shows, a title whose
      // letters happen to match a few of another screen's does not.
      std::size_t matching = 0;
      for (const Cell& k : e.cells)
        if (at(screen, k.cell) == k.ch) {
          if (anchor < 0) anchor = k.cell;
          ++matching;
        }
      if (matching * 2 <= e.cells.size()) anchor = -1;
    } else if (shown(screen, e.cell, e.text)) {
      anchor = e.cell;
    }
    if (anchor >= 0) seen.push_back({&e, anchor, box_of(screen, anchor)});
  }
  // By box, then by order, which no two entries share. The lines on a screen are few: an
  // insertion sort does, in a fraction of the library's sorts' code (the page carries it).
  const auto before = [](const Seen& a, const Seen& b) {
    return std::tie(a.box, a.entry->order) < std::tie(b.box, b.entry->order);
  };
  for (std::size_t i = 1; i < seen.size(); ++i)
    for (std::size_t j = i; j > 0 && before(seen[j], seen[j - 1]); --j) std::swap(seen[j], seen[j - 1]);

  // The question being asked now is the newest one: what follows it on the screen is not yet
  // its answer (the echo of one refused, as the game asks again).
  std::uint64_t asking = 0;
  for (const Seen& s : seen)
    if (!s.entry->picture && s.entry->text.back() == ':') asking = std::max(asking, s.entry->order);

  std::vector<std::string> out;
  std::vector<const Entry*> answered;  // option lines said with their question's answer
  for (const Seen& s : seen) {
    const Entry& e = *s.entry;
    std::string text = e.text;
    if (!e.picture && e.order != asking && text.back() == ':') {
      const std::string answer = answer_after(screen, e.cell + static_cast<int>(text.size()));
      if (!answer.empty()) {
        std::string said = answer;
        for (const Seen& o : seen) {
          if (o.box != s.box || o.entry->picture) continue;
          for (const Option& option : options(o.entry->text))
            if (answer.size() == 1 && option.key == answer[0]) {
              said = option.text;
              answered.push_back(o.entry);
            }
        }
        text += ' ' + said;
      }
    }
    out.push_back(std::move(text));
  }
  // An option line whose choice was said with its question is said no more.
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (std::find(answered.begin(), answered.end(), seen[i].entry) == answered.end())
      kept.push_back(std::move(out[i]));
  return kept;
}

}  // namespace con
