// SPDX-License-Identifier: MIT
// Text from outside the game (an environment variable, a driver's name, an argument, a
// library's message) as a one-line message may repeat it: its control characters made
// visible, so that a value holding an escape sequence can neither set the terminal's title
// nor move its cursor nor break the line.
#pragma once

#include <string>
#include <string_view>

namespace con {

// `text` with ESC as \e, backslash as \\, the other C0 controls and DEL as \xNN, the C1
// controls (U+0080 to U+009F) as \u00NN, and every byte that is no part of a valid UTF-8
// character as \xNN (an 8-bit terminal would take 0x9B for a control). Valid characters (ñ,
// é) stay as they are.
std::string escaped(std::string_view text);

}  // namespace con
