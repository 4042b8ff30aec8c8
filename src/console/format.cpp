// SPDX-License-Identifier: MIT
// The formatter behind attributed output.
#include "console/format.h"

#include <utility>

namespace con {

namespace {

bool known_conversion(char conv) { return conv == 'd' || conv == 'c' || conv == 's'; }

class StringSink final : public FormatSink {
 public:
  void write(std::string_view cp437) override { text.append(cp437); }
  std::string text;
};

}  // namespace

std::string_view decimal(std::int64_t n, DecimalBuffer& buffer) {
  // The magnitude in unsigned arithmetic: the most negative number has no positive twin.
  std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::size_t start = buffer.size();
  do {
    buffer[--start] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) buffer[--start] = '-';
  return {buffer.data() + start, buffer.size() - start};
}

void format(FormatSink& out, std::string_view fmt, std::initializer_list<FormatArg> args) {
  auto next = args.begin();
  std::size_t literal = 0;  // where the stretch of the format not yet written begins
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') continue;
    const char conv = i + 1 < fmt.size() ? fmt[i + 1] : '\0';
    if (conv != '%' && (!known_conversion(conv) || next == args.end()))
      continue;  // a '%' that starts no conversion stands as it is
    if (i > literal) out.write({fmt.data() + literal, i - literal});
    literal = i + 2;
    ++i;
    if (conv == '%') {
      out.write("%");
      continue;
    }
    const FormatArg& arg = *next++;
    if (conv == 'c') {
      const char ch = arg.is_text() ? (arg.text().empty() ? '\0' : arg.text().front())
                                    : static_cast<char>(arg.number());
      out.write(std::string_view(&ch, 1));
    } else if (arg.is_text()) {
      out.write(arg.text());
    } else {
      DecimalBuffer digits;
      out.write(decimal(arg.number(), digits));
    }
  }
  if (literal < fmt.size()) out.write({fmt.data() + literal, fmt.size() - literal});
}

std::string format(std::string_view fmt, std::initializer_list<FormatArg> args) {
  StringSink out;
  format(out, fmt, args);
  return std::move(out.text);
}

}  // namespace con
