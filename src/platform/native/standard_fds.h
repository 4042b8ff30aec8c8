// SPDX-License-Identifier: MIT
// The standard descriptors: those the parent left closed filled with /dev/null, and whether
// a descriptor is a terminal (what the platforms ask of standard input and output).
#pragma once

namespace con::native {

// Opens /dev/null on each of descriptors 0 to 2 that is closed, so that no descriptor opened
// later lands there (to be replaced when standard error is redirected, or written to by a
// library's messages). First thing in the program.
void open_missing_standard_fds();

// Whether `fd` is open on a terminal.
bool is_terminal(int fd);

}  // namespace con::native
