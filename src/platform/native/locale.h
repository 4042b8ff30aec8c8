// SPDX-License-Identifier: MIT
// The locale the game's characters go out in.
#pragma once

namespace con::native {

// The user's locale, from the environment; true when its characters are UTF-8. Before any
// thread starts: setlocale is not thread-safe.
bool use_user_locale();
// Whether the locale's code set is `name`, as nl_langinfo spells it ("UTF-8",
// "ANSI_X3.4-1968" for plain ASCII).
bool codeset_is(const char* name);
// The characters of C.UTF-8, the rest of the locale kept; true when the system has it.
bool use_utf8_characters();

}  // namespace con::native
