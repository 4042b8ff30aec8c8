// SPDX-License-Identifier: MIT
// The whole screen as the scrolling region, through tputs.
#include "platform/terminal/scroll_region.h"

#include <curses.h>
#include <term.h>

namespace con::term {

namespace {

std::FILE* g_out = nullptr;  // tputs takes a function of one character only
int put(int c) { return std::fputc(c, g_out); }

}  // namespace

void reset_scroll_region(std::FILE* out, int rows) {
  if (change_scroll_region == nullptr || rows < 1) return;
  g_out = out;
  tputs(tiparm(change_scroll_region, 0, rows - 1), 1, put);
  std::fflush(out);
}

}  // namespace con::term
