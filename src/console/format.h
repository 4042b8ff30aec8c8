// SPDX-License-Identifier: MIT
// The formatter behind attributed output: %d, %c and %s, type-safe. A '%' that starts no
// conversion it knows is printed as it stands, with the rest of the format.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace con {

class FormatArg {
 public:
  template <std::integral T>
  FormatArg(T value) : is_text_(false), number_(static_cast<std::int64_t>(value)) {}
  FormatArg(const char* text) : is_text_(true), text_(text ? text : "") {}
  FormatArg(std::string_view text) : is_text_(true), text_(text) {}
  FormatArg(const std::string& text) : is_text_(true), text_(text) {}

  bool is_text() const { return is_text_; }
  std::int64_t number() const { return number_; }
  std::string_view text() const { return text_; }

 private:
  bool is_text_;
  std::int64_t number_ = 0;
  std::string_view text_;
};

// Where formatted text goes, piece by piece as the format is read: a stretch of the format
// up to its next conversion, a number's digits, a %s argument, a %c character. Output to
// the screen takes the pieces as they come, with no string built in between.
class FormatSink {
 public:
  virtual void write(std::string_view cp437) = 0;

 protected:
  ~FormatSink() = default;
};

void format(FormatSink& out, std::string_view fmt, std::initializer_list<FormatArg> args);
// The same, as one string of code page 437 bytes.
std::string format(std::string_view fmt, std::initializer_list<FormatArg> args);

// Room for any 64-bit number in decimal, its sign included.
using DecimalBuffer = std::array<char, 20>;
// `n` in decimal ('-' first when negative), in `buffer`.
std::string_view decimal(std::int64_t n, DecimalBuffer& buffer);

}  // namespace con
