// SPDX-License-Identifier: MIT
// The formatter behind attributed output.
#include "console/format.h"

namespace con {

std::string format(std::string_view fmt, std::initializer_list<FormatArg> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    const char ch = fmt[i];
    const char conv = i + 1 < fmt.size() ? fmt[i + 1] : '\0';
    const bool known = conv == 'd' || conv == 'c' || conv == 's';
    if (ch != '%' || (conv != '%' && (!known || next == args.end()))) {
      out += ch;  // a '%' that starts no conversion stands as it is
      continue;
    }
    ++i;
    if (conv == '%') {
      out += '%';
      continue;
    }
    const FormatArg& arg = *next++;
    if (conv == 'c')
      out += arg.is_text() ? (arg.text().empty() ? '\0' : arg.text().front())
                           : static_cast<char>(arg.number());
    else if (arg.is_text())
      out += arg.text();
    else
      out += std::to_string(arg.number());
  }
  return out;
}

}  // namespace con
