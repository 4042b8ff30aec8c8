// SPDX-License-Identifier: MIT
// cin's extraction rules and cout's numbers.
#include "console/line_stream.h"

#include <limits>

#include "console/format.h"
#include "console/line_input.h"

namespace con {

namespace {

bool is_blank(int ch) {
  return ch == ' ' || (ch >= '\t' && ch <= '\r');  // \t \n \v \f \r
}

bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

void LineReader::attach(LineInput& input) {
  input_ = &input;
  line_.clear();
  pos_ = 0;
  clear();
}

void LineReader::detach() {
  input_ = nullptr;
  // Swapping with an empty temporary releases the storage, which clear() on the string could keep.
  std::string().swap(line_);
  pos_ = 0;
  clear();
}

int LineReader::peek() {
  // A line is asked for only when a character is needed and none is left, so the rest of a typed
  // line serves later extractions first.
  if (pos_ >= line_.size()) {
    line_.clear();
    pos_ = 0;
    const auto line = input_ ? input_->read_line() : std::nullopt;
    if (!line) {
      ended_ = true;
      return kEnd;
    }
    line_ = line->text;
    // The '\n' makes even an empty typed line one character long, and it ends a number before
    // another line would be read.
    if (line->complete) line_ += '\n';
  }
  // Unsigned, so that code 0xFF comes out as 255 and is not taken for kEnd.
  return static_cast<unsigned char>(line_[pos_]);
}

bool LineReader::start_extraction() {
  // An end of input met by the extraction before becomes a failure here, before anything is read.
  if (failed_ || ended_) {
    failed_ = true;
    return false;
  }
  int ch = peek();
  while (ch != kEnd && is_blank(ch)) {
    ++pos_;
    ch = peek();
  }
  if (ch == kEnd) failed_ = true;
  return !failed_;
}

LineReader& LineReader::operator>>(char& ch) {
  if (!start_extraction()) return *this;
  ch = line_[pos_++];
  return *this;
}

LineReader& LineReader::operator>>(std::int16_t& n) {
  if (!start_extraction()) return *this;
  const bool negative = line_[pos_] == '-';
  if (negative || line_[pos_] == '+') ++pos_;
  // Every digit is taken, even past the point where the number no longer fits.
  constexpr long kLimit = std::numeric_limits<std::int16_t>::max() + 1L;
  long magnitude = 0;
  bool digits = false;
  for (int ch = peek(); ch != kEnd && is_digit(ch); ch = peek()) {
    digits = true;
    // Once past 32768 the magnitude stops growing, so a long cannot overflow: 99999 stays as it is
    // and further digits are only consumed.
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (ch - '0');
    ++pos_;
  }
  if (!digits) {
    failed_ = true;
    n = 0;
    return *this;
  }
  const long value = negative ? -magnitude : magnitude;
  // With its sign -32768 still fits, while 32768 fails and leaves 32767 in n.
  if (value < std::numeric_limits<std::int16_t>::min()) {
    failed_ = true;
    n = std::numeric_limits<std::int16_t>::min();
  } else if (value > std::numeric_limits<std::int16_t>::max()) {
    failed_ = true;
    n = std::numeric_limits<std::int16_t>::max();
  } else {
    n = static_cast<std::int16_t>(value);
  }
  return *this;
}

PlainWriter& PlainWriter::number(std::int64_t n) {
  DecimalBuffer digits;
  sink_(decimal(n, digits));
  return *this;
}

}  // namespace con
