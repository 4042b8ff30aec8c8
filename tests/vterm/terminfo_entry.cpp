// SPDX-License-Identifier: MIT
// The terminfo entry a kind needs, looked up apart from the renderer (term.h's capability
// macros stay out of the check's own code).
#include "vterm/terminfo_entry.h"

#include <curses.h>
#include <term.h>

namespace vt {

// A kind whose entry is not installed fails as an unknown terminal. Debian's base system has
// the common entries (ncurses-base, which every system has); any other is in ncurses-term.
std::string missing_terminfo_entry(const char* term) {
  TERMINAL* const kept = cur_term;
  int status = 1;
  // An invalid descriptor: the entry is read, no terminal is asked.
  const bool found = ::setupterm(term, -1, &status) == OK;
  if (found) ::del_curterm(cur_term);
  ::set_curterm(kept);
  // 1 (a hard-copy type) and -1 (no terminfo database at all) are other faults.
  if (found || status != 0) return {};
  return std::string("; no terminfo entry ") + term +
         ": install Debian's ncurses-term (tools/ensure-packages.sh test)";
}

}  // namespace vt
