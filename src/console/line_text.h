// SPDX-License-Identifier: MIT
// A line of code page 437 text as the world outside the PC reads it: UTF-8, or the plain
// ASCII stand-ins for a locale without it.
#pragma once

#include <string>
#include <string_view>

namespace con {

std::string cp437_to_utf8(std::string_view cp437);
std::string cp437_to_ascii(std::string_view cp437);

}  // namespace con
