// SPDX-License-Identifier: MIT
// The one line a native program says on standard error when it cannot go on:
// "blackjack: " and the reason.
#pragma once

#include <string>
#include <string_view>

namespace con::native {

std::string error_line(std::string_view reason);
// The line, written whole to `fd` (standard error unless told), against the way out's
// deadline once that runs.
void tell(std::string_view reason, int fd = 2);

}  // namespace con::native
