// SPDX-License-Identifier: MIT
// The console's cin and cout: extraction from typed lines and insertion into plain output by
// the rules of the standard streams in the "C" locale, for the few types the game uses, with
// no locale or stdio formatting behind them (the page would carry them all).
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace con {

class LineInput;

// Extraction from the lines typed at the cursor. Each extraction first skips white space
// (' ', '\t', '\n', '\v', '\f', '\r'), across as many lines as it takes. A number is an
// optional sign and decimal digits; none, or one outside 16 bits, fails. A failed stream
// stays failed: it extracts nothing and reads no further line until clear(). The end of
// input is remembered as the standard stream's eof: the extraction that meets it may still
// succeed (a number cut off by it), the next one fails.
class LineReader {
 public:
  // Reads from `input` from now on, with nothing buffered, in good state.
  void attach(LineInput& input);
  // Reads from nothing, its buffer given back.
  void detach();

  LineReader& operator>>(char& ch);
  LineReader& operator>>(std::int16_t& n);

  bool fail() const { return failed_; }
  // Good again; what is left of the line stays to be read.
  void clear() {
    failed_ = false;
    ended_ = false;
  }

 private:
  static constexpr int kEnd = -1;
  // The next character without taking it, reading a line when the buffer is empty; kEnd
  // (and the stream ended) once input is over.
  int peek();
  // Skips white space; false, with the stream failed, when nothing else is left.
  bool start_extraction();

  LineInput* input_ = nullptr;
  std::string line_;  // the typed line, its Enter as '\n'
  std::size_t pos_ = 0;
  bool failed_ = false;
  bool ended_ = false;
};

// Insertion into plain output: characters and text as they are, integers in decimal.
class PlainWriter {
 public:
  using Sink = void (*)(std::string_view cp437);
  constexpr explicit PlainWriter(Sink sink) : sink_(sink) {}

  PlainWriter& operator<<(std::string_view text) {
    sink_(text);
    return *this;
  }
  PlainWriter& operator<<(const char* text) { return *this << std::string_view(text ? text : ""); }
  PlainWriter& operator<<(char ch) { return *this << std::string_view(&ch, 1); }
  template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool> &&
             (std::signed_integral<T> || sizeof(T) < sizeof(std::int64_t)))
  PlainWriter& operator<<(T n) {
    return number(static_cast<std::int64_t>(n));
  }

 private:
  PlainWriter& number(std::int64_t n);

  Sink sink_;
};

}  // namespace con
