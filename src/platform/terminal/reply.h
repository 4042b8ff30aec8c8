// SPDX-License-Identifier: MIT
// The numbers in what a terminal answers at start (Esc [ row ; column R, Esc [ ? mode ;
// value $ y): one reading for every probe, so that none takes a digit the others would not.
#pragma once

#include <cstddef>
#include <string_view>

namespace con::term {

// The value a number of the answer has at most: larger numbers read as this, so that a
// garbled answer never overflows and is never taken for one of the small values asked for.
inline constexpr int kReplyNumberLimit = 1'000'000;

// The decimal digits of `s` from `i` as a number (at most kReplyNumberLimit); `i` moves past
// all of them. 0 with `i` unmoved where no digit stands.
int reply_number(std::string_view s, std::size_t& i);

}  // namespace con::term
