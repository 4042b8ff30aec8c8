// SPDX-License-Identifier: MIT
// Standard input, output and error that the parent left closed, filled with /dev/null.
#pragma once

namespace con::native {

// Opens /dev/null on each of descriptors 0 to 2 that is closed, so that no descriptor opened
// later lands there (to be replaced when standard error is redirected, or written to by a
// library's messages). First thing in the program.
void open_missing_standard_fds();

}  // namespace con::native
