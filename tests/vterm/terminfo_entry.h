// SPDX-License-Identifier: MIT
// Why a terminal kind could not start: the terminfo entry it lacks and the package it is in.
#pragma once

#include <string>

namespace vt {

// "; no terminfo entry TERM: install ..." when TERM has no entry installed, else empty.
std::string missing_terminfo_entry(const char* term);

}  // namespace vt
