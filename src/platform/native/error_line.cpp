// SPDX-License-Identifier: MIT
// "blackjack: ..." on standard error.
#include "platform/native/error_line.h"

#include "platform/native/write_all.h"

namespace con::native {

std::string error_line(std::string_view reason) {
  std::string line = "blackjack: ";
  line.append(reason);
  line += '\n';
  return line;
}

void tell(std::string_view reason, int fd) { write_all(fd, error_line(reason)); }

}  // namespace con::native
