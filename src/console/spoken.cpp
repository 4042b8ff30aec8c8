// SPDX-License-Identifier: MIT
// The transcript's lines for the ear: whole-line forms first (a spelt title, a menu line),
// then word by word (the accents, the abbreviations), then the characters in UTF-8 or ASCII.
#include "console/spoken.h"

#include <cstddef>

#include "console/line_text.h"

namespace con {

namespace {

struct Word {
  const char* written;  // a word as the game writes it; a final '.' is part of it
  const char* utf8;
  const char* ascii;
};

// Every word of the game's texts that its capitals write without the accent Spanish gives
// it, and the abbreviations of the credits, which a synthesiser would spell or misread.
constexpr Word kWords[] = {
    {"OPCION", "OPCIÓN", "OPCION"},
    {"VALIDA", "VÁLIDA", "VALIDA"},
    {"ASI", "ASÍ", "ASI"},
    {"PROXIMA", "PRÓXIMA", "PROXIMA"},
    {"CUANTO", "CUÁNTO", "CUANTO"},
    {"ING.", "INGENIERÍA", "INGENIERIA"},
    {"PROFR", "PROFESOR", "PROFESOR"},
};

// The pauses that wait for any key say "cualquier tecla"; the line edition takes a line, so
// Enter it is (the page takes Enter too).
constexpr std::string_view kAnyKey = "CUALQUIER TECLA";
constexpr std::string_view kEnter = "ENTER";
// The banners' arrow only points at the text beside it.
constexpr std::string_view kArrow = "-> ";

bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The line split at every run of two or more blanks.
std::vector<std::string_view> groups(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t end = line.find("  ", i);
    if (end == std::string_view::npos) end = line.size();
    if (end > i) out.push_back(line.substr(i, end - i));
    i = end;
    while (i < line.size() && line[i] == ' ') ++i;
  }
  return out;
}

// "E S T R U C T U R A S  D E  D A T O S  I": single characters a blank apart, words two
// blanks apart (a letter may carry its full stop, "G."). False for any other line.
bool spelt(std::string_view line, std::string& words) {
  bool long_word = false;
  std::string out;
  for (std::string_view group : groups(line)) {
    std::size_t tokens = 0;
    std::string word;
    std::size_t i = 0;
    while (i < group.size()) {
      std::size_t end = group.find(' ', i);
      if (end == std::string_view::npos) end = group.size();
      const std::string_view token = group.substr(i, end - i);
      if (token.empty() || token.size() > 2 || (token.size() == 2 && token[1] != '.')) return false;
      word += token;
      ++tokens;
      i = end + 1;
    }
    if (tokens >= 3) long_word = true;
    if (!out.empty()) out += ' ';
    out += word;
  }
  if (!long_word) return false;
  words = out;
  return true;
}

// "100:1    200:2    500:3" said key first: "1: 100, 2: 200, 3: 500 puntos".
std::string keys_first(const std::vector<Option>& found) {
  std::string out;
  bool amounts = true;
  for (const Option& o : found) {
    if (!out.empty()) out += ", ";
    out += o.key;
    out += ": ";
    out += o.text;
    for (char c : o.text) amounts = amounts && digit(c);
  }
  if (amounts) out += " puntos";
  return out;
}

const Word* word_at(std::string_view line, std::size_t i, std::size_t& length) {
  std::size_t end = i;
  while (end < line.size() && letter(line[end])) ++end;
  for (const Word& w : kWords) {
    const std::string_view written = w.written;
    const bool stop = written.back() == '.';
    const std::size_t letters = written.size() - (stop ? 1 : 0);
    if (end - i != letters || line.substr(i, letters) != written.substr(0, letters)) continue;
    if (stop && (end >= line.size() || line[end] != '.')) continue;
    length = written.size();
    return &w;
  }
  length = end - i;
  return nullptr;
}

}  // namespace

std::vector<Option> options(std::string_view cp437) {
  const std::string_view line = trim(cp437);
  std::vector<Option> found;
  std::size_t from = 0;
  while (from < line.size()) {
    const std::size_t colon = line.find(':', from);
    if (colon == std::string_view::npos || colon + 1 >= line.size() || !digit(line[colon + 1]) ||
        (colon + 2 < line.size() && line[colon + 2] != ' '))
      return {};
    const std::string_view text = trim(line.substr(from, colon - from));
    if (text.empty()) return {};
    found.push_back({line[colon + 1], std::string(text)});
    from = colon + 2;
    while (from < line.size() && line[from] == ' ') ++from;
  }
  return found;
}

bool asks(std::string_view cp437) {
  const std::string_view line = trim(cp437);
  if (line.empty()) return false;
  if (line.back() == ':' || line.back() == '?') return true;
  return line.find("TECLA") != std::string_view::npos || line.find("Enter") != std::string_view::npos;
}

std::string spoken(std::string_view cp437, bool utf8) {
  std::string line(trim(cp437));
  if (line.compare(0, kArrow.size(), kArrow) == 0) line.erase(0, kArrow.size());
  if (const std::size_t at = line.find(kAnyKey); at != std::string::npos)
    line.replace(at, kAnyKey.size(), kEnter);
  std::string words;
  if (spelt(line, words)) {
    line = words;
  } else if (const std::vector<Option> found = options(line); !found.empty()) {
    line = keys_first(found);
  }

  std::string out;
  std::size_t plain = 0;  // the start of the run not yet converted
  auto flush = [&](std::size_t to) {
    const std::string_view run = std::string_view(line).substr(plain, to - plain);
    out += utf8 ? cp437_to_utf8(run) : cp437_to_ascii(run);
  };
  for (std::size_t i = 0; i < line.size();) {
    if (!letter(line[i]) || (i > 0 && letter(line[i - 1]))) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    if (const Word* w = word_at(line, i, length)) {
      flush(i);
      out += utf8 ? w->utf8 : w->ascii;
      plain = i + length;
    }
    i += length;
  }
  flush(line.size());
  return out;
}

const std::vector<SpokenWord>& spoken_words() {
  static const std::vector<SpokenWord> words = [] {
    std::vector<SpokenWord> all;
    for (const Word& w : kWords) all.push_back({w.written, w.utf8});
    return all;
  }();
  return words;
}

}  // namespace con
