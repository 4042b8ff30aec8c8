// SPDX-License-Identifier: MIT
// A number of a terminal's answer.
#include "platform/terminal/reply.h"

#include <algorithm>

namespace con::term {

int reply_number(std::string_view s, std::size_t& i) {
  int n = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    n = std::min(n * 10 + (s[i] - '0'), kReplyNumberLimit);
  return n;
}

}  // namespace con::term
