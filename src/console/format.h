// SPDX-License-Identifier: MIT
// The formatter behind attributed output: %d, %c and %s, type-safe. A '%' that starts no
// conversion it knows is printed as it stands, with the rest of the format.
#pragma once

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

// Bytes of code page 437, ready to be written at the cursor.
std::string format(std::string_view fmt, std::initializer_list<FormatArg> args);

}  // namespace con
